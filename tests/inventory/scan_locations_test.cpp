/*
 * Checks which folders ScanLocations names as scan roots for a given home folder, and in which
 * order: fixed program and plug-in folders, extension folders of the browser profiles found on
 * disk, and folders the user added. BrowserHome builds a home folder with profiles and look-alikes
 * in a TempTree, and its tests compare the returned paths with it. CurrentHome changes the
 * process-wide HOME variable and puts the earlier value back.
 */
#include <algorithm>
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "inventory/scan_locations.h"
#include "tests/support/temp_tree.h"

namespace {

// A home folder with two Chrome profiles, Edge's default profile and two Firefox profile entries, plus the
// things that must not become roots.
class BrowserHome : public ::testing::Test {
protected:
    // No Extensions folder is created, yet the roots are expected to name one: they follow from
    // the profile entries alone.
    void SetUp() override
    {
        const std::string support = "Library/Application Support/";
        m_tree.dir(support + "Google/Chrome/Default");
        m_tree.dir(support + "Google/Chrome/Profile 1");
        m_tree.dir(support + "Google/Chrome/.hidden");
        m_tree.file(support + "Google/Chrome/Local State", "{}");
        m_tree.symlink(support + "Google/Chrome/Linked", m_tree.path(support + "Google/Chrome/Default"));
        m_tree.dir(support + "Microsoft Edge/Default");
        m_tree.dir(support + "Firefox/Profiles/abc.default-release");
        // Expected as a root although it is a plain file; among the Firefox entries just the
        // hidden name drops out.
        m_tree.file(support + "Firefox/Profiles/stray.txt");
        m_tree.file(support + "Firefox/Profiles/.DS_Store");
    }

    [[nodiscard]] std::string home() const { return m_tree.path(); }
    [[nodiscard]] std::string support(std::string_view rest) const
    {
        return m_tree.path("Library/Application Support/" + std::string(rest));
    }

    TempTree m_tree;
};

TEST_F(BrowserHome, PluginRoots)
{
    const auto roots = ScanLocations::pluginRoots(home());
    // 14 system folders, 14 below home, then 2 for Chrome, 1 for Edge and 2 for Firefox.
    ASSERT_EQ(roots.size(), 28u + 5u);
    EXPECT_EQ(roots[0], "/Library/Audio/Plug-Ins");
    EXPECT_EQ(roots[13], "/Library/Safari/Extensions");
    EXPECT_EQ(roots[14], home() + "/Library/Audio/Plug-Ins");
    EXPECT_EQ(roots[24], home() + "/Library/OFX/Plugins");
    EXPECT_EQ(roots[27], home() + "/Library/Safari/Extensions");

    // Within one browser folder the order is the directory's own, so only the browsers' order is fixed.
    std::vector<std::string> chrome(roots.begin() + 28, roots.begin() + 30);
    std::sort(chrome.begin(), chrome.end());
    EXPECT_EQ(chrome, (std::vector<std::string>{support("Google/Chrome/Default/Extensions"),
                                                support("Google/Chrome/Profile 1/Extensions")}));
    EXPECT_EQ(roots[30], support("Microsoft Edge/Default/Extensions"));
    std::vector<std::string> firefox(roots.begin() + 31, roots.end());
    std::sort(firefox.begin(), firefox.end());
    EXPECT_EQ(firefox, (std::vector<std::string>{support("Firefox/Profiles/abc.default-release/extensions"),
                                                 support("Firefox/Profiles/stray.txt/extensions")}));
}

TEST_F(BrowserHome, Roots)
{
    const auto plugins = ScanLocations::pluginRoots(home());
    // /Applications is already a fixed root and is expected again at the end, so roots keeps
    // duplicates.
    const std::vector<std::string> added{"/Volumes/Audio", "/Applications"};

    // The trailing slash must not show up in the result, or the paths would differ from plugins,
    // which was built without it.
    const auto standard = ScanLocations::roots(false, home() + "/", added);
    std::vector<std::string> expected{"/Applications", home() + "/Applications", "/System/Applications"};
    expected.insert(expected.end(), plugins.begin(), plugins.end());
    expected.insert(expected.end(), added.begin(), added.end());
    EXPECT_EQ(standard, expected);

    const auto whole = ScanLocations::roots(true, home(), {});
    ASSERT_EQ(whole.size(), 3 + plugins.size() + 6);
    const std::vector<std::string> tail(whole.end() - 6, whole.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"/Users/Shared", "/opt", "/usr/local", support("Steam/steamapps/common"),
                                              support("JetBrains/Toolbox/apps"), support("Setapp/Applications")}));
}

TEST(ScanLocations, HomeWithoutBrowsers)
{
    const auto roots = ScanLocations::roots(false, "/Users/anna", {});
    // 3 program folders and 28 plug-in folders, as no browser profile is expected for this home;
    // plug-in index n becomes n + 3 here, so 14 becomes 17.
    ASSERT_EQ(roots.size(), 31u);
    EXPECT_EQ(roots[3], "/Library/Audio/Plug-Ins");
    EXPECT_EQ(roots[17], "/Users/anna/Library/Audio/Plug-Ins");
}

TEST(ScanLocations, CurrentHome)
{
    const char* saved = std::getenv("HOME");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;

    ::setenv("HOME", "/Users/anna", 1);
    EXPECT_EQ(ScanLocations::currentHome(), "/Users/anna");

    ::unsetenv("HOME");
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    // With HOME unset, the home folder has to come from the user database.
    EXPECT_EQ(ScanLocations::currentHome(), entry->pw_dir);

    if (previous) {
        ::setenv("HOME", previous->c_str(), 1);
    }
}

} // namespace
