/*
 * Checks the path rules of ScanPolicy with tables of paths; the paths are passed as text and the
 * tests create no files. excludes decides about an item met during a walk and takes the root of
 * that walk into account, excludesPersonalData decides about a single path without a root, and
 * pathKey gives the spelling under which paths are compared. The wholeMac preset carries the
 * exclusions, the standard preset has none, and the last test builds a policy of its own to show
 * the path list working alone.
 */
#include <gtest/gtest.h>

#include "inventory/scan_policy.h"

namespace {

// One row of the table: an item, the root its walk started from, and the expected answer.
struct ExcludeCase {
    std::string_view name;
    std::string_view item;
    std::string_view root;
    bool excluded; // by ScanPolicy::wholeMac; ScanPolicy::standard excludes nothing
};

// Blocked names and package extensions count below a chosen root as well: /Volumes/Data/Caches is
// out even when the walk starts at /Volumes/Data. Personal folders and system paths give way once
// the root is that folder or lies in it: /Volumes/Backup/Apps/Foo.app is out from / but in from
// /Volumes/Backup/Apps. Names match as whole components, so /Volumesx is not /Volumes. Case is
// ignored for blocked names such as CACHES and for /USERS in the library rule, but /users in lower
// case is no home for the Documents rule.
const ExcludeCase kExcludeCases[] = {
    // Blocked folder names, in any case.
    {"caches inside the user library", "/Users/anna/Library/Caches/Foo.app", "/", true},
    {"caches in upper case", "/Users/anna/Library/CACHES/Foo.app", "/", true},
    {"node_modules deep in a project", "/Users/anna/Projects/app/node_modules/x", "/", true},
    {"git metadata", "/Users/anna/src/tool/.git/objects", "/", true},
    {"trash", "/Users/anna/.Trash/Foo.app", "/", true},
    {"cloud storage area", "/Users/anna/Library/CloudStorage/Box/Foo.app", "/", true},
    {"blocked name even below a chosen root", "/Volumes/Data/Caches/Foo.app", "/Volumes/Data", true},
    {"name that only starts like a blocked one", "/Users/anna/Library/Logs2/Foo.app", "/", false},
    {"dropbox app is not the dropbox folder", "/Applications/Dropbox.app", "/", false},
    {"google drive app", "/Applications/Google Drive.app", "/", false},

    // Cloud folder forms.
    {"onedrive with a company", "/Users/anna/OneDrive - Firma/Tools", "/", true},
    {"onedrive alone", "/Users/anna/onedrive/Tools", "/", true},
    {"onedrive with a hyphen", "/Users/anna/OneDrive-Personal/Tools", "/", true},
    {"dropbox team folder", "/Users/anna/Dropbox (Team)/Tools", "/", true},
    {"dropbox company folder", "/Users/anna/Dropbox - Firma/Tools", "/", true},
    {"google drive account folder", "/Users/anna/GoogleDrive-anna@example.com/Tools", "/", true},
    {"onedrive app is not a cloud folder", "/Applications/OneDrive.app", "/", false},
    {"onedrive without the blanks", "/Users/anna/OneDrive -Firma", "/", false},
    {"dropbox without a blank before the bracket", "/Users/anna/Dropbox(Team)", "/", false},

    // Package extensions.
    {"music library", "/Users/anna/Music/Music Library.musiclibrary", "/", true},
    {"photos library in mixed case", "/Volumes/Photos/Urlaub.PhotosLibrary/x", "/Volumes/Photos", true},
    {"trailing dot leaves the extension last", "/Users/anna/Archiv.xcarchive./x", "/", true},
    {"extension alone as a name", "/Users/anna/photoslibrary/x", "/", false},
    {"extension only in the middle", "/Users/anna/a.photoslibrary.app", "/", false},
    {"non-ASCII package name", "/Users/anna/Bibliothèque.photoslibrary", "/", true},

    // User-library sequences, directly below a user's home folder.
    {"Xcode data", "/Users/anna/Library/Developer/Xcode", "/", true},
    {"the developer folder itself", "/Users/anna/Library/Developer", "/", true},
    {"device backups", "/Users/anna/Library/Application Support/MobileSync/Backup", "/", true},
    {"users folder in any case", "/USERS/anna/LIBRARY/developer/x", "/", true},
    {"other application support folder", "/Users/anna/Library/Application Support/Steam", "/", false},
    {"mobilesync one level deeper", "/Users/anna/Library/Application Support/Foo/MobileSync", "/", false},
    {"library not directly below the user", "/Users/anna/Work/Library/Developer/x", "/", false},
    {"developer folder outside the library", "/Users/anna/Developer/Tool.app", "/", false},
    {"library without a user", "/Users/Library", "/", false},

    // Personal folders: kept out unless the root lies inside them.
    {"documents from the top", "/Users/anna/Documents/Tools/Foo.app", "/", true},
    {"the documents folder itself", "/Users/anna/Documents", "/", true},
    {"desktop in lower case", "/Users/anna/desktop/Foo.app", "/Users", true},
    {"downloads", "/Users/anna/Downloads/Foo.app", "/", true},
    {"documents chosen as the root", "/Users/anna/Documents/Tools/Foo.app", "/Users/anna/Documents", false},
    {"root deeper inside documents", "/Users/anna/Documents/Tools/Foo.app", "/Users/anna/Documents/Tools", false},
    {"root that only starts like documents", "/Users/anna/Documents/Foo.app", "/Users/anna/Documents2", true},
    {"another user's documents", "/Users/ben/Documents/Foo.app", "/Users/anna/Documents", true},
    {"documents not below a user", "/Volumes/Data/Documents/Foo.app", "/Volumes/Data", false},
    {"users in lower case is no home", "/users/anna/Documents/Foo.app", "/", false},
    {"documents look-alike", "/Users/anna/Documents2/Foo.app", "/", false},

    // Excluded system paths.
    {"volumes from the top", "/Volumes", "/", true},
    {"inside a volume from the top", "/Volumes/Backup/Apps/Foo.app", "/", true},
    {"inside a chosen volume folder", "/Volumes/Backup/Apps/Foo.app", "/Volumes/Backup/Apps", false},
    {"the excluded path as the root", "/Volumes", "/Volumes", false},
    {"prefix but not a component", "/Volumesx/Foo.app", "/", false},
    {"home look-alike", "/homework/Foo.app", "/", false},
    {"system library", "/System/Library/Extensions/Foo.kext", "/", true},
    {"system applications", "/System/Applications/Foo.app", "/", false},
    {"the private folder", "/private", "/", true},
    {"private etc without a separator after it", "/private/etc", "/", true},
    {"usr local is scanned", "/usr/local/bin/tool", "/", false},
    {"usr lib is not", "/usr/lib/libfoo.dylib", "/usr", true},
    {"shared library developer folder", "/Library/Developer/CommandLineTools", "/", true},
    {"root under the other spelling of tmp", "/private/tmp/dl/Foo.app", "/tmp/dl", false},
    {"unstandardised item", "/Users/anna/./Library//Caches/", "/", true},
    {"unstandardised root", "/Volumes/Backup/Apps/Foo.app", "/Volumes/Backup/Apps/", false},

    // Unicode lower-casing: full, not per byte.
    {"Kelvin sign lower-cases to k", "/Users/anna/Des\u212Atop/Foo.app", "/", true},
    {"Kelvin sign in a package extension", "/Users/anna/App.xcwor\u212Aspace", "/", true},
    {"dotted capital I is not i", "/Users/anna/L\u0130brary/Developer", "/", false},
    {"non-ASCII component elsewhere", "/Users/anna/Café/Foo.app", "/", false},
};

TEST(ScanPolicyExcludes, Table)
{
    for (const auto& c : kExcludeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScanPolicy::wholeMac.excludes(c.item, c.root), c.excluded) << c.item << " in " << c.root;
        // The same rows against the standard preset show that the exclusions come from the
        // policy's settings, not from the functions themselves.
        EXPECT_FALSE(ScanPolicy::standard.excludes(c.item, c.root));
        EXPECT_FALSE(ScanPolicy::standard.excludesPersonalData(c.item));
    }
}

TEST(ScanPolicyExcludesPersonalData, RootsThemselves)
{
    // These are paths a user could pick as roots, so no second path is given. Library/Developer is
    // refused here as it is during a walk, while Documents, which a walk from / leaves out, is
    // accepted.
    const std::pair<std::string_view, bool> cases[] = {
        {"/Users/anna/Pictures", true},
        {"/Users/anna/Library/Mobile Documents/com~apple~CloudDocs", true},
        {"/Users/anna/Library/Developer", true},
        {"/Users/anna/Applications", false},
        // Documents is a walk rule: a folder the user adds there is scanned.
        {"/Users/anna/Documents", false},
        {"/", false},
    };
    for (const auto& [path, excluded] : cases) {
        EXPECT_EQ(ScanPolicy::wholeMac.excludesPersonalData(path), excluded) << path;
    }
}

TEST(ScanPolicyPathKey, Table)
{
    // The path is tidied first, then /private is dropped in front of var, tmp or etc, but just
    // when something follows: /private/tmp/a/../b becomes /private/tmp/b and then /tmp/b, while
    // /private/var/ ends as /private/var. Other names such as varx keep the prefix.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/private/var/folders/x", "/var/folders/x"},
        {"/private/tmp/a/../b", "/tmp/b"},
        {"//private//etc/hosts", "/etc/hosts"},
        {"/private/etc", "/private/etc"},
        {"/private/var/", "/private/var"},
        {"/private/varx/y", "/private/varx/y"},
        {"/private/Users/x", "/private/Users/x"},
        {"/Users/anna/", "/Users/anna"},
        {"/", "/"},
    };
    for (const auto& [path, key] : cases) {
        EXPECT_EQ(ScanPolicy::pathKey(path), key) << path;
    }
}

TEST(ScanPolicy, Presets)
{
    EXPECT_EQ(ScanPolicy{}, ScanPolicy::standard);
    const ScanPolicy& whole = ScanPolicy::wholeMac;
    EXPECT_TRUE(whole.includeHidden && whole.skipSymbolicLinks && whole.throttleProgress && whole.skipPersonalData);
    // The count and three positions pin the list; an entry added, removed or moved past them needs
    // new numbers here.
    ASSERT_EQ(whole.excludedPaths.size(), 23u);
    EXPECT_EQ(whole.excludedPaths.front(), "/dev");
    // /private and /private/etc keep their prefix as keys, so they need this entry of their own;
    // the table row for /private/etc depends on it.
    EXPECT_EQ(whole.excludedPaths[10], "/private");
    EXPECT_EQ(whole.excludedPaths.back(), "/.DocumentRevisions-V100");
}

TEST(ScanPolicy, ExcludedPathsAreComparedByKey)
{
    // Both entries are written in a form other than their key: /Data//Cache/ becomes /Data/Cache
    // and /private/var/db/x is compared as /var/db/x, so either spelling of an item matches. The
    // personal-data switch stays off by default.
    const ScanPolicy policy{.excludedPaths = {"/Data//Cache/", "/private/var/db"}};
    EXPECT_TRUE(policy.excludes("/Data/Cache/x", "/"));
    EXPECT_TRUE(policy.excludes("/var/db/x", "/"));
    EXPECT_TRUE(policy.excludes("/private/var/db/x", "/Applications"));
    // The root has the key of the excluded path itself, so the walk was asked for and the item
    // stays in.
    EXPECT_FALSE(policy.excludes("/private/var/db/x", "/var/db"));
    // Without the personal-data switch, only the listed paths count.
    EXPECT_FALSE(policy.excludes("/Users/anna/Library/Caches/x", "/"));
    EXPECT_FALSE(policy.excludes("/Users/anna/Documents/x", "/"));
}

} // namespace
