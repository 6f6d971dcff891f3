/*
 * Checks Iso8601 in both directions: `format` writes UTC in whole seconds, `parse` reads offsets
 * and fractions and returns nullopt for anything malformed or outside the supported span.
 */
#include <gtest/gtest.h>

#include "core/iso8601.h"

namespace {

using namespace std::chrono;

TEST(Iso8601, FormatsUtcWholeSeconds)
{
    // The 987 ms are cut off, not rounded up to second 10.
    EXPECT_EQ(Iso8601::format(sys_days{2025y / May / 6} + 7h + 8min + 9s + 987ms), "2025-05-06T07:08:09Z");
    EXPECT_EQ(Iso8601::format(system_clock::time_point{}), "1970-01-01T00:00:00Z");
}

TEST(Iso8601, ParsesInternetDateTimes)
{
    const auto expected = sys_days{2025y / May / 6} + 7h + 8min + 9s;
    EXPECT_EQ(Iso8601::parse("2025-05-06T07:08:09Z"), expected);
    EXPECT_EQ(Iso8601::parse("2025-05-06T09:08:09+02:00"), expected);
    EXPECT_EQ(Iso8601::parse("2025-05-06T07:08:09.5Z"), expected + 500ms);
    for (const char* bad : {"", "2025-05-06", "2025-05-06T07:08:09", "2025-13-06T07:08:09Z", "2025-02-30T07:08:09Z",
                            "2025-05-06T24:08:09Z", "2025-05-06T07:08:09Zjunk", "2025-05-06T07:08:09.Z"}) {
        EXPECT_EQ(Iso8601::parse(bad), std::nullopt) << bad;
    }
}

// Years the nanosecond clock cannot hold used to overflow it into some other date.
TEST(Iso8601, YearsOutsideTheClocksSpanAreRefused)
{
    // Being inside the span is not enough: 1677-12-31T12:00:00-01:00 means 13:00 UTC that day, yet
    // it is refused because its written year is 1677 and it has a numeric offset.
    for (const char* bad : {"9999-12-31T23:59:59Z", "2262-04-11T23:47:16Z", "2262-01-02T00:00:00Z",
                            "1677-12-30T23:59:59Z", "1677-09-21T00:12:44Z", "0000-01-01T00:00:00Z",
                            "2262-01-01T00:00:00+00:00", "1677-12-31T12:00:00-01:00", "2262-01-01T23:59:60Z"}) {
        EXPECT_EQ(Iso8601::parse(bad), std::nullopt) << bad;
    }
    // The first and last moments of the span, and where `format` puts them: what it writes reads back.
    const auto first = sys_days{1677y / December / 31} + 1min;
    const auto last = sys_days{2262y / January / 1} + 23h + 59min + 1s - 1ns;
    // Midnight minus 23:59 is 00:01 on the day before, the earliest moment reached from year 1678.
    EXPECT_EQ(Iso8601::parse("1678-01-01T00:00:00+23:59"), first);
    // Second 60 carries into 2262-01-01T00:00:00.999999999, and adding 23:59 gives `last`.
    EXPECT_EQ(Iso8601::parse("2261-12-31T23:59:60.999999999-23:59"), last);
    EXPECT_EQ(Iso8601::format(first), "1677-12-31T00:01:00Z");
    EXPECT_EQ(Iso8601::format(last), "2262-01-01T23:59:00Z");
    EXPECT_EQ(Iso8601::parse("1677-12-31T00:01:00Z"), first);
    EXPECT_EQ(Iso8601::parse("2262-01-01T23:59:00.999999999Z"), last);
}

} // namespace
