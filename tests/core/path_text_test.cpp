#include <gtest/gtest.h>

#include "core/path_text.h"

namespace {

TEST(PathText, Standardized)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/"},      {"//", "/"},       {"/a/b/", "/a/b"},      {"/a//b/./c", "/a/b/c"},    {"/a/b/../c", "/a/c"},
        {"/../a", "/a"}, {"/a/b/..", "/a"}, {"/a/.b/c", "/a/.b/c"}, {"/a/b.../c", "/a/b.../c"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(PathText::standardized(in), out) << in;
    }
}

TEST(PathText, ComponentsAndExtensions)
{
    struct Case {
        const char* path;
        const char* last;
        const char* extension;
        const char* stem;
    };
    const Case cases[] = {
        {"/Applications/Foo.app", "Foo.app", "app", "Foo"},
        {"/x/Plugin.ofx.bundle", "Plugin.ofx.bundle", "bundle", "Plugin.ofx"},
        {"/x/4.10.2_0", "4.10.2_0", "2_0", "4.10"},
        {"/x/.hidden", ".hidden", "", ".hidden"},
        {"/x/noext", "noext", "", "noext"},
        {"/x/trailing.", "trailing.", "", "trailing"},
        {"/x/dir/", "dir", "", "dir"},
        {"/", "/", "", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathText::lastComponent(c.path), c.last) << c.path;
        EXPECT_EQ(PathText::extension(c.path), c.extension) << c.path;
        EXPECT_EQ(PathText::lastComponentWithoutExtension(c.path), c.stem) << c.path;
    }
    EXPECT_EQ(PathText::appending("/", "Applications"), "/Applications");
    EXPECT_EQ(PathText::appending("/Users/anna", "Library"), "/Users/anna/Library");
}

} // namespace
