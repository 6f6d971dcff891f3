#include <gtest/gtest.h>

#include "core/iso8601.h"

namespace {

using namespace std::chrono;

TEST(Iso8601, FormatsUtcWholeSeconds)
{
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

} // namespace
