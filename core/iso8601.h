// ISO 8601 internet date-time texts in UTC, as the CSV export and the JSON forms write them. Any thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Iso8601 {

// "2025-05-06T07:08:09Z": UTC, whole seconds (fractions are dropped, not rounded).
std::string format(std::chrono::system_clock::time_point time);

// The years `parse` accepts. The clock counts nanoseconds in 64 bits, from 1677-09-21 to 2262-04-11; whole
// years inside that span, whatever the offset, keep the rule simple enough for a schema pattern to state.
inline constexpr int kFirstYear = 1678;
inline constexpr int kLastYear = 2261;

// Reads the internet date-time form: a date, "T" (or "t"), a time with optional fraction, and "Z" or a
// numeric offset. Anything else, including out-of-range fields, gives no value; so does a year outside the
// span above, except the day just before and just after it in UTC without a leap second, where an offset can
// move a time of the span and `format` writes it.
std::optional<std::chrono::system_clock::time_point> parse(std::string_view text);

} // namespace Iso8601
