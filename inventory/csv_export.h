// `CsvExport`: the inventory as the comma-separated file spreadsheets open — byte-order mark, every field
// quoted, CRLF between rows, formula-like cells neutralised. Pure function; any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/app_result.h"

namespace CsvExport {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kRowSeparator = "\r\n";

// One cell as the file writes it: quoted, inner quotes doubled, a formula-like start neutralised with "'".
void appendField(std::string& out, std::string_view value);

// The complete file content: a header row and one row per entry in the given order, UTF-8 with a leading
// U+FEFF and no line break after the last row.
std::string text(const std::vector<AppResult>& results);

// The same content handed to `out` in parts (a row at a time), for writing a large inventory as it is made.
void write(const std::vector<AppResult>& results, const std::function<void(std::string_view)>& out);

} // namespace CsvExport
