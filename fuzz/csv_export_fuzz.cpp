// Inventory records built from arbitrary bytes: the export must stay a well-formed file — byte-order mark, every
// field quoted, fifteen fields per row, one row per entry — and each field must read back as its value, with a
// single quote in front exactly when the value would start a formula.
#include <cstdlib>
#include <optional>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "inventory/csv_export.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A strict reader for what the export promises: quoted fields only, "" inside, "," and CRLF between them.
std::optional<Rows> readCsv(std::string_view text)
{
    Rows rows(1);
    std::size_t at = 0;
    while (true) {
        // Each field, the first of a row included, must open with a quote. Empty text is refused
        // here, and so is a CRLF at the very end, because it promises a row that never comes.
        if (at >= text.size() || text[at] != '"') {
            return std::nullopt;
        }
        ++at;
        std::string field;
        while (true) {
            if (at >= text.size()) {
                return std::nullopt;
            }
            if (text[at] == '"') {
                // A doubled quote stands for one and the field goes on: "a""b" in the file reads
                // as a"b. A quote followed by anything else, or by the end of the text, closes the
                // field.
                if (at + 1 < text.size() && text[at + 1] == '"') {
                    field += '"';
                    at += 2;
                    continue;
                }
                ++at;
                break;
            }
            field += text[at++];
        }
        rows.back().push_back(std::move(field));
        // The text may end only right after a closing quote, which completes the last row.
        if (at == text.size()) {
            return rows;
        }
        if (text[at] == ',') {
            ++at;
        } else if (text.substr(at, 2) == "\r\n") {
            // Steps over both bytes of the CRLF and opens the row that later fields go into. A
            // lone CR or LF is refused below.
            at += 2;
            rows.emplace_back();
        } else {
            return std::nullopt;
        }
    }
}

bool startsFormula(const std::string& value)
{
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(value);
    // Moves by whole code points and lets the first one that is not white space decide: " =1"
    // starts a formula, "a=1" does not. Text that is empty or all white space falls through to
    // false.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (!u_isUWhiteSpace(c)) {
            return c == '=' || c == '+' || c == '-' || c == '@';
        }
    }
    return false;
}

void expectField(const std::string& field, const std::string& value)
{
    // Compares in both directions: "=1" must read back as "'=1", while "abc" with an added quote
    // fails just as "=1" without one does.
    if (field != (startsFormula(value) ? "'" + value : value)) {
        std::abort();
    }
}

std::vector<std::string> split(std::string_view bytes, char separator)
{
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (true) {
        const std::size_t next = bytes.find(separator, at);
        // Keeps empty pieces, so n separators give n + 1 pieces and empty bytes give one empty
        // piece.
        pieces.emplace_back(bytes.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) {
            return pieces;
        }
        at = next + 1;
    }
}

// Nine pieces (separated by NUL) per entry; components are separated by 0x01 inside their piece.
std::vector<AppResult> entriesFrom(std::string_view bytes)
{
    const auto pieces = split(bytes, '\0');
    std::vector<AppResult> entries;
    // An incomplete last group is dropped: 20 pieces make two entries and the last two are
    // ignored.
    for (std::size_t i = 0; i + 9 <= pieces.size(); i += 9) {
        const auto* p = &pieces[i];
        // Enum values come from piece lengths, with the remainder keeping them in range: a p[3] of
        // 9 bytes gives status 2. The name's length also picks the kind.
        AppResult app{.name = p[0],
                      .version = p[1],
                      .path = p[2],
                      .status = ArchitectureStatus(p[3].size() % 7),
                      .architectures = p[5],
                      .bundleIdentifier = p[6],
                      .kind = EntryKind(p[0].size() % 18)};
        // Splitting an empty piece would give one empty component, so it is skipped to let entries
        // without components occur.
        if (!p[4].empty()) {
            app.components = split(p[4], '\x01');
        }
        // An empty p[7] means no finding, which makes both cases reachable. The path doubles as
        // the source, and the note's length is the check time in seconds.
        if (!p[7].empty()) {
            app.vendorFinding =
                VendorFinding{.status = VendorStatus(p[7].size() % 8),
                              .source = p[2],
                              .checkedAt = std::chrono::system_clock::time_point(std::chrono::seconds(p[8].size())),
                              .evidence = p[7],
                              .note = p[8]};
        }
        entries.push_back(std::move(app));
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto entries = entriesFrom(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = CsvExport::text(entries);
    if (!text.starts_with("\xEF\xBB\xBF")) {
        std::abort();
    }
    // Skips the three bytes of the byte-order mark checked above, as the reader accepts nothing
    // before the first quote.
    const auto rows = readCsv(std::string_view(text).substr(3));
    // The extra row is the header, so no entries still means one row.
    if (!rows || rows->size() != entries.size() + 1) {
        std::abort();
    }
    for (std::size_t r = 0; r < rows->size(); ++r) {
        if ((*rows)[r].size() != 15) {
            std::abort();
        }
    }
    // Row 0 is the header, hence i + 1. Columns 1, 8, 9, 10 and 12 are not compared; for them only
    // the field count is checked.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& app = entries[i];
        const auto& row = (*rows)[i + 1];
        std::string components;
        for (std::size_t c = 0; c < app.components.size(); ++c) {
            // Rebuilds the joined cell, so "a" and "b" are expected as "a | b".
            components += (c > 0 ? " | " : "") + app.components[c];
        }
        expectField(row[0], app.name);
        expectField(row[2], app.version);
        expectField(row[3], app.bundleIdentifier);
        expectField(row[4], std::string(rawValue(app.status)));
        expectField(row[5], app.architectures);
        expectField(row[6], app.path);
        expectField(row[7], components);
        expectField(row[11], app.vendorFinding ? app.vendorFinding->source : "");
        expectField(row[13], app.vendorFinding ? app.vendorFinding->evidence : "");
        expectField(row[14], app.vendorFinding ? app.vendorFinding->note : "");
    }
    return 0;
}
