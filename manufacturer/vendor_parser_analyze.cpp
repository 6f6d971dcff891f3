/*
 * Reads page text as single sentences and reduces them to one verdict for one app. `analyze` keeps
 * the sentences that mention macOS 28 and tests each against patterns built from the source's
 * aliases, the installed version and the phrase table. The statuses of the matches then decide:
 * one distinct status becomes the finding, none or several become `review`, and a page without a
 * mention ends early as `noStatement`. The constant patterns are compiled once and shared, while
 * matchers and alias patterns belong to a single call.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/grapheme_text.h"
#include "core/icu_regex.h"
#include "core/white_space.h"
#include "manufacturer/vendor_parser.h"

namespace VendorParser {
namespace {

constexpr std::size_t kLongestSentence = 900;
constexpr std::size_t kLongestEvidence = 900;
constexpr std::size_t kReviewSentences = 3;

// Accepts "macOS 28", "mac OS 28" and "macOS 28.0". The lookahead rejects "macOS 280" and "macOS
// 28.1", and also "macOS 28.0.1": giving back the optional ".0" does not help, because ".0" is
// itself a dot and a digit.
constexpr std::u16string_view kMacOS28 = u"mac\\s*os\\s*28(?:\\.0)?(?!\\d|\\.\\d)";
constexpr std::u16string_view kPlaceholder = u"macOS_PLACEHOLDER";
constexpr std::u16string_view kAliasPrefix = u"(?<![\\p{L}\\p{N}])";
// Lets both "Foo 5.2" and "Foo version 5.2" name the version.
constexpr std::u16string_view kVersionJoint = u"\\s+(?:version\\s+)?";
// The version must end where the installed one ends: for 5.2, the texts "5.2.1", "5.2b", "5.2+"
// and "5.2-6" are all different versions and do not match.
constexpr std::u16string_view kVersionSuffix = u"(?![\\p{L}\\p{N}.+\u2013\u2014-])\\s+";
// The placeholder for a missing version (an en dash): no sentence can name it.
constexpr std::string_view kMissingVersion = "\u2013";

struct Phrase {
    VendorStatus status;
    std::u16string_view pattern;
};
// One full pattern is built per row. A row containing the placeholder gets the macOS 28 pattern at
// that spot, because the German negation follows the system name; the other rows get it appended.
// "unterstützt macOS 28 nicht" does not also match the supported row, since a full pattern must
// reach the end of the sentence right after "28".
constexpr std::array<Phrase, 4> kPhrases = {{
    {VendorStatus::incompatible,
     u"(?:does not run on|doesn't run on|will not run on|won't run on|is incompatible with|is not compatible "
     u"with|l\u00e4uft nicht (?:unter|auf)|funktioniert nicht (?:unter|auf)|ist nicht kompatibel mit)"},
    {VendorStatus::unsupported, u"(?:is not supported on|is unsupported on)"},
    {VendorStatus::unsupported,
     u"(?:wird (?:unter|auf) macOS_PLACEHOLDER nicht unterst\u00fctzt|unterst\u00fctzt macOS_PLACEHOLDER nicht)"},
    {VendorStatus::supported,
     u"(?:is compatible with|runs on|supports|is supported on|ist kompatibel mit|l\u00e4uft unter|unterst\u00fctzt)"},
}};

constexpr std::string_view kNoStatementNote =
    "Die abgerufene Seite enth\u00e4lt keine ausdr\u00fcckliche macOS-28-Angabe. Angaben zu \u00e4lteren Systemen "
    "oder Mindestanforderungen erlauben keine Schlussfolgerung.";
constexpr std::string_view kNoAssignmentNote =
    "macOS 28 wird erw\u00e4hnt, aber eine eindeutige Zuordnung zu dieser App und der installierten Version fehlt "
    "oder erfordert die Auswertung einer Tabelle, Versionsspanne oder Einschr\u00e4nkung.";
constexpr std::string_view kContradictionNote =
    "Widerspr\u00fcchliche Aussagen gefunden. Bitte die Originalquelle pr\u00fcfen.";

const IcuRegex& constantPattern(const IcuRegex& regex)
{
    if (!regex.ok()) {
        std::abort(); // the constant patterns always compile; anything else is a programming error
    }
    return regex;
}

// Only the white space is consumed. The lookbehind leaves the punctuation with the sentence before
// the gap, the lookahead leaves the capital with the one after it. "Version 5.2" is not cut, as no
// white space follows its dot.
const IcuRegex& sentenceSplit()
{
    static const IcuRegex regex(u"(?<=[.!?])\\s+(?=[A-Z\u00c4\u00d6\u00dc])");
    return constantPattern(regex);
}

const IcuRegex& macOS28()
{
    static const IcuRegex regex(icu::UnicodeString(kMacOS28.data(), std::int32_t(kMacOS28.size())),
                                IcuRegex::Options::caseInsensitive);
    return constantPattern(regex);
}

// One such word anywhere, a question mark or a number range such as "5 – 6" disqualifies the whole
// sentence as a clear statement. This includes words that belong to the alias or the version: with
// the installed version "5.2 beta" no sentence can yield a hit.
const IcuRegex& hedge()
{
    static const IcuRegex regex(
        u"\\b(if|unless|except|only|but|may|might|could|planned|plan|beta|preview|later|newer|older|earlier|above|"
        u"below|through|until|before|after|ab|bis|nur|sofern|falls|au\u00dfer|aber|voraussichtlich|eventuell)\\b|\\?|"
        u"\\d\\s*[\u2013\u2014]\\s*\\d",
        IcuRegex::Options::caseInsensitive);
    return constantPattern(regex);
}

icu::UnicodeString unicode(std::string_view utf8)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), std::int32_t(utf8.size())));
}

icu::UnicodeString unicode(std::u16string_view text)
{
    return icu::UnicodeString(text.data(), std::int32_t(text.size()));
}

std::string utf8(const icu::UnicodeString& text)
{
    std::string result;
    return text.toUTF8String(result);
}

// All of these are single UTF-16 units, so testing unit by unit is enough. CR LF counts as two
// terminators; the empty line between them is skipped in `sentences`.
bool isLineTerminator(char16_t c)
{
    return (c >= 0x0a && c <= 0x0d) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Every line, split into sentences before a capital letter that follows ".", "!" or "?" and white space;
// trimmed, empty ones dropped.
std::vector<icu::UnicodeString> sentences(const icu::UnicodeString& text)
{
    std::vector<icu::UnicodeString> result;
    auto keep = [&result](const icu::UnicodeString& line, std::int32_t start, std::int32_t end) {
        icu::UnicodeString sentence = WhiteSpace::trimmed(icu::UnicodeString(line, start, end - start));
        if (!sentence.isEmpty()) {
            result.push_back(std::move(sentence));
        }
    };
    IcuRegex::Matcher splitter(sentenceSplit());
    std::int32_t lineStart = 0;
    // Runs one step past the last character so that the end of the text closes the last line too;
    // the length test comes first to keep `charAt` within the text.
    for (std::int32_t i = 0; i <= text.length(); ++i) {
        if (i < text.length() && !isLineTerminator(text.charAt(i))) {
            continue;
        }
        const icu::UnicodeString line(text, lineStart, i - lineStart);
        lineStart = i + 1;
        if (line.isEmpty()) {
            continue;
        }
        std::int32_t start = 0;
        // Gap positions are relative to `line`. Each gap closes the sentence before it, and the
        // call after the loop keeps the rest, which is the whole line when there is no gap.
        for (const IcuRegex::Range& gap : splitter.findAll(line)) {
            keep(line, start, gap.start);
            start = gap.end;
        }
        keep(line, start, line.length());
    }
    return result;
}

// A compiled pattern with the search state this call reuses for every sentence.
struct Search {
    explicit Search(const icu::UnicodeString& pattern)
        : regex(std::make_unique<IcuRegex>(pattern, IcuRegex::Options::caseInsensitive)), matcher(*regex)
    {
    }
    // Declared before `matcher`, which is constructed from it. Being on the heap, the regex keeps
    // its address when a `Search` is moved, for instance when `m_rows` grows.
    std::unique_ptr<IcuRegex> regex;
    IcuRegex::Matcher matcher;
};

// The patterns for one distinct alias: the alias alone at the start of a sentence, which every full pattern
// implies and which rules out most sentences cheaply, and the full patterns, one per phrase row, compiled when
// a sentence first gets past the cheap test (each costs milliseconds for its case-insensitive letter classes).
class AliasStatements {
public:
    AliasStatements(const std::string& alias, const std::string& version)
        : m_quotedAlias(IcuRegex::quoteMeta(unicode(alias))), m_version(version),
          m_opening(icu::UnicodeString(u"^") + m_quotedAlias)
    {
    }

    // Necessary but not sufficient: the alias "Foo" also opens a sentence starting with "Foobar".
    // The full patterns reject that later, because they demand white space and the version after
    // the alias.
    bool opens(const icu::UnicodeString& sentence) { return m_opening.matcher.found(sentence); }

    // Adds one hit per matching row. A hit stores the address of `sentence`, so the caller must
    // keep the sentences alive and in place for as long as it reads `hits`.
    void addHits(const icu::UnicodeString& sentence,
                 std::vector<std::pair<VendorStatus, const icu::UnicodeString*>>& hits)
    {
        if (m_rows.empty()) {
            compileRows();
        }
        for (auto& [status, search] : m_rows) {
            if (search.matcher.found(sentence)) {
                hits.emplace_back(status, &sentence);
            }
        }
    }

private:
    // For the alias "Foo" and version "5.2", the supported row accepts "Foo 5.2 runs on macOS 28."
    // but not "Foo 5.2 runs on macOS 28 with limits.", since "^" and "$" make the pattern cover
    // the entire sentence. Alias and version are quoted, so a dot or plus sign in them stands for
    // itself.
    void compileRows()
    {
        icu::UnicodeString subject = unicode(kAliasPrefix);
        subject.append(m_quotedAlias)
            .append(unicode(kVersionJoint))
            .append(IcuRegex::quoteMeta(unicode(m_version)))
            .append(unicode(kVersionSuffix));
        const icu::UnicodeString macOS = unicode(kMacOS28);
        for (const Phrase& phrase : kPhrases) {
            icu::UnicodeString part = unicode(phrase.pattern);
            if (part.indexOf(unicode(kPlaceholder)) >= 0) {
                part.findAndReplace(unicode(kPlaceholder), macOS);
            } else {
                part.append(u"\\s+").append(macOS);
            }
            icu::UnicodeString full(u"^");
            full.append(subject).append(part).append(u"[.!]?$");
            // Escaped texts always compile; a row beyond ICU's size limits simply never matches.
            m_rows.emplace_back(phrase.status, Search(full));
        }
    }

    // `m_opening` is initialised from this member, so it has to stay declared first.
    icu::UnicodeString m_quotedAlias;
    std::string m_version;
    Search m_opening;
    std::vector<std::pair<VendorStatus, Search>> m_rows;
};

std::vector<AliasStatements> statements(const std::vector<std::string>& aliases, const std::string& version)
{
    std::set<std::string> seen;
    std::vector<AliasStatements> result;
    for (const std::string& alias : aliases) {
        // An empty alias would turn the opening pattern into a bare "^", which every sentence
        // passes. A repeated alias would only compile the same patterns again and repeat its hits.
        if (!alias.empty() && seen.insert(alias).second) {
            result.emplace_back(alias, version);
        }
    }
    return result;
}

// Joins at most the first three sentences, one per line, and cuts the joined text, so the limit
// covers all of them together.
std::string evidence(const std::vector<icu::UnicodeString>& lines)
{
    icu::UnicodeString joined;
    for (std::size_t i = 0; i < lines.size() && i < kReviewSentences; ++i) {
        if (i > 0) {
            joined.append(u'\n');
        }
        joined.append(lines[i]);
    }
    return utf8(GraphemeText::prefix(joined, kLongestEvidence));
}

} // namespace

VendorFinding analyze(std::string_view text, const AppResult& app, const VendorSource& source,
                      std::chrono::system_clock::time_point date)
{
    std::vector<icu::UnicodeString> mentions;
    IcuRegex::Matcher mentionsMacOS28(macOS28());
    for (icu::UnicodeString& sentence : sentences(unicode(text))) {
        if (mentionsMacOS28.found(sentence)) {
            mentions.push_back(std::move(sentence));
        }
    }
    if (mentions.empty()) {
        return VendorFinding{.status = VendorStatus::noStatement,
                             .source = source.url,
                             .checkedAt = date,
                             .note = std::string(kNoStatementNote)};
    }

    std::vector<std::pair<VendorStatus, const icu::UnicodeString*>> hits;
    // Without a known version no sentence can be assigned to the installed app; `hits` stays empty
    // and the result is `review`.
    if (!app.version.empty() && app.version != kMissingVersion) {
        std::vector<AliasStatements> aliases = statements(source.aliases, app.version);
        IcuRegex::Matcher hedged(hedge());
        for (const icu::UnicodeString& sentence : mentions) {
            // An overlong sentence cannot produce a hit, but it remains in `mentions` and can
            // still appear as evidence for a review.
            if (GraphemeText::count(sentence) > kLongestSentence) {
                continue;
            }
            // The hedge search is the costly one: it runs only for sentences that begin with an alias, which
            // changes the order of the tests, not their outcome.
            std::optional<bool> hedgedSentence;
            for (AliasStatements& alias : aliases) {
                if (!alias.opens(sentence)) {
                    continue;
                }
                if (!hedgedSentence) {
                    hedgedSentence = hedged.found(sentence);
                }
                if (*hedgedSentence) {
                    // The hedge belongs to the sentence, not to the alias, so trying the remaining
                    // aliases is pointless.
                    break;
                }
                alias.addHits(sentence, hits);
            }
        }
    }

    std::set<VendorStatus> statuses;
    for (const auto& hit : hits) {
        statuses.insert(hit.first);
    }
    // Repeated agreement counts once: two "runs on" sentences give one status and a finding. "runs
    // on" next to "is not supported on" gives two and ends in `review`, as do `incompatible` and
    // `unsupported` together. Mentions that produced no hit do not weaken a clear one.
    if (statuses.size() == 1) {
        std::string note = "Automatischer Textfund f\u00fcr " + app.name + " " + app.version +
                           ". Originalquelle pr\u00fcfen; keine Laufzeitpr\u00fcfung. Nicht unterst\u00fctzt bedeutet "
                           "nicht zwingend, dass die App nicht startet.";
        return VendorFinding{.status = hits.front().first,
                             .source = source.url,
                             .checkedAt = date,
                             .evidence = utf8(GraphemeText::prefix(*hits.front().second, kLongestEvidence)),
                             .note = std::move(note)};
    }
    const std::string_view note = statuses.empty() ? kNoAssignmentNote : kContradictionNote;
    return VendorFinding{.status = VendorStatus::review,
                         .source = source.url,
                         .checkedAt = date,
                         .evidence = evidence(mentions),
                         .note = std::string(note)};
}

} // namespace VendorParser
