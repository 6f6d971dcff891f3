#include <gtest/gtest.h>

#include "core/text_case.h"

namespace {

TEST(TextCase, LowerAsciiAndUnicode)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Foo.APP", "foo.app"},
        {"\u212AEXT", "kext"}, // the Kelvin sign lower-cases to an ASCII k
        {"ÄRGER.Bundle", "ärger.bundle"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(TextCase::lower(in), out) << in;
    }
}

} // namespace
