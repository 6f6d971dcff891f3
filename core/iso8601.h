// ISO 8601 internet date-time texts in UTC, as the CSV export and the JSON forms write them. Any thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Iso8601 {

// "2025-05-06T07:08:09Z": UTC, whole seconds (fractions are dropped, not rounded).
std::string format(std::chrono::system_clock::time_point time);

// Reads the internet date-time form: a date, "T" (or "t"), a time with optional fraction, and "Z" or a
// numeric offset. Anything else, including out-of-range fields, gives no value.
std::optional<std::chrono::system_clock::time_point> parse(std::string_view text);

} // namespace Iso8601
