/*
 * Turns the bytes of a JSON report into records, or into one line saying what is wrong. parse()
 * first counts the nesting, then lets the library build the document, and then takes out the
 * fields through small helpers that check presence and type. A helper that finds something wrong
 * throws Failure, which parse() catches and returns as its text, so the first problem ends the
 * reading. Keys the code does not ask for, such as hasWarning, are passed over.
 */
#include "cli/report_reader.h"

#include <nlohmann/json.hpp>

namespace ReportReader {
namespace {

using Json = nlohmann::json;

// A report nests four levels deep; a document nested far deeper is no report, and is refused before the
// parser has to build it.
constexpr int kMaxDepth = 16;

// Counts open brackets in one pass without checking the syntax, which is left to the parser.
// Brackets inside strings do not count: an app named "a[b" leaves the depth as it was.
bool nestsTooDeep(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that an escaped quote does not end the
                // string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 16th open bracket still passes; the 17th ends the check.
            if (++depth > kMaxDepth) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Carries the message from a helper to parse(), the one place that catches it, so the helpers must
// run inside its try block.
struct Failure {
    std::string message;
};

// `place` names the spot for the message, as in "apps[3].name is missing or not a text". The
// result refers into `object` and is valid only while that document lives unchanged.
const std::string& text(const Json& object, const char* key, const std::string& place)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        throw Failure{place + "." + key + " is missing or not a text"};
    }
    return it->get_ref<const std::string&>();
}

bool flag(const Json& object, const char* key, const std::string& place)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) {
        throw Failure{place + "." + key + " is missing or not true/false"};
    }
    return it->get<bool>();
}

std::vector<std::string> texts(const Json& object, const char* key, const std::string& place)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) {
        throw Failure{place + "." + key + " is missing or not a list"};
    }
    std::vector<std::string> out;
    for (const auto& item : *it) {
        if (!item.is_string()) {
            throw Failure{place + "." + key + " holds something other than texts"};
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

AppResult record(const Json& value, const std::string& place)
{
    if (!value.is_object()) {
        throw Failure{place + " is not an object"};
    }
    AppResult app;
    app.name = text(value, "name", place);
    app.version = text(value, "version", place);
    app.path = text(value, "path", place);
    app.status = text(value, "status", place);
    app.components = texts(value, "components", place);
    app.architectures = text(value, "architectures", place);
    app.bundleIdentifier = text(value, "bundleIdentifier", place);
    const std::string& kind = text(value, "kind", place);
    const auto found = entryKindFromRawValue(kind);
    if (!found) {
        throw Failure{place + ".kind '" + kind + "' is not a known kind"};
    }
    app.kind = *found;
    // The key must be there even without a finding: null says there is none, while a missing key
    // is an error.
    const auto finding = value.find("vendorFinding");
    if (finding == value.end()) {
        throw Failure{place + ".vendorFinding is missing"};
    }
    if (!finding->is_null()) {
        auto read = vendorFindingFromJson(*finding);
        if (!read) {
            throw Failure{place + ".vendorFinding is not a valid finding"};
        }
        app.vendorFinding = std::move(*read);
    }
    return app;
}

// The library stores a parsed integer without a minus sign as unsigned, so -1 and 3.5 are both
// refused.
std::size_t count(const Json& object, const char* key, const std::string& place)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_unsigned()) {
        throw Failure{place + "." + key + " is missing or not a count"};
    }
    return it->get<std::size_t>();
}

} // namespace

std::variant<ReadReport, std::string> parse(std::string_view bytes)
{
    if (nestsTooDeep(bytes)) {
        return std::string("nested deeper than a report is");
    }
    // With exceptions off, bad input gives a discarded value, which is turned into a message
    // below.
    const Json document = Json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        return std::string(bytes.find_first_not_of(" \t\r\n") == std::string_view::npos ? "empty, not a report"
                                                                                        : "not JSON, or cut short");
    }
    if (!document.is_object()) {
        return std::string("not a report: the top level is no object");
    }
    try {
        ReadReport read;
        const auto apps = document.find("apps");
        if (apps == document.end() || !apps->is_array()) {
            throw Failure{"report.apps is missing or not a list"};
        }
        read.report.apps.reserve(apps->size());
        for (std::size_t i = 0; i < apps->size(); ++i) {
            // The index makes the place, so a problem in the third entry is reported under
            // apps[2].
            read.report.apps.push_back(record((*apps)[i], "apps[" + std::to_string(i) + "]"));
        }
        read.report.warnings = texts(document, "warnings", "report");
        read.report.cancelled = flag(document, "cancelled", "report");
        // Unlike the fields above it may be absent, which leaves read.vendorCheck empty; once
        // present, its three fields are required.
        if (const auto check = document.find("vendorCheck"); check != document.end()) {
            if (!check->is_object()) {
                throw Failure{"report.vendorCheck is not an object"};
            }
            VendorCheckOutcome outcome;
            outcome.cancelled = flag(*check, "cancelled", "report.vendorCheck");
            outcome.checked = count(*check, "checked", "report.vendorCheck");
            outcome.total = count(*check, "total", "report.vendorCheck");
            read.vendorCheck = outcome;
        }
        return read;
    } catch (const Failure& failure) {
        return failure.message;
    }
}

} // namespace ReportReader
