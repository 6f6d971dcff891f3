/*
 * Checks that sorting by FileNameOrder's keys ignores case and compares digit runs as numbers, so
 * "app 2" precedes "app 10".
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "core/file_name_order.h"

namespace {

std::vector<std::string> ordered(std::vector<std::string> names)
{
    FileNameOrder order;
    // The sort must be stable: names differing only in case have equal keys and would otherwise
    // end in arbitrary order.
    std::stable_sort(names.begin(), names.end(),
                     [&](const auto& a, const auto& b) { return order.sortKey(a) < order.sortKey(b); });
    return names;
}

TEST(FileNameOrder, CaseInsensitiveAndNumeric)
{
    EXPECT_EQ(ordered({"app 10", "App 2", "app 1"}), (std::vector<std::string>{"app 1", "App 2", "app 10"}));
    EXPECT_EQ(ordered({"Plugin 100", "plugin 20", "Plugin 3"}),
              (std::vector<std::string>{"Plugin 3", "plugin 20", "Plugin 100"}));
    // Names equal but for case keep their finishing order.
    EXPECT_EQ(ordered({"zeta", "ALPHA", "alpha", "Alpha"}),
              (std::vector<std::string>{"ALPHA", "alpha", "Alpha", "zeta"}));
    // Invalid UTF-8 must still give a usable key; only the first place is fixed.
    EXPECT_EQ(ordered({"\xff\xfe broken", "Zoom", "Ableton"}).front(), "Ableton");
}

} // namespace
