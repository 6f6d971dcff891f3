/*
 * Checks how a path is given an entry kind and how a display name is picked from several
 * candidates. Kinds come from the extension, or, for a folder without a known one, from a
 * manifest.json inside it. The optional folder flag passed to Scanner::kind says whether the path
 * is a folder, and std::nullopt leaves that open. Display names need no files, so that test works
 * on strings alone.
 */
#include <gtest/gtest.h>

#include "inventory/scanner.h"
#include "tests/support/temp_tree.h"

namespace {

TEST(EntryClassification, ExtensionTable)
{
    TempTree tree;
    const std::pair<const char*, std::optional<EntryKind>> cases[] = {
        {"Foo.app", EntryKind::application},
        {"Foo.APP", EntryKind::application},
        {"x.component", EntryKind::audioUnit},
        {"x.vst", EntryKind::vst},
        {"x.VST3", EntryKind::vst3},
        {"x.aaxplugin", EntryKind::aax},
        {"x.ofx", EntryKind::ofx},
        {"Plugin.ofx.bundle", EntryKind::ofx},
        {"Plugin.OFX.Bundle", EntryKind::ofx},
        {"Plugin.ofx.plugin", EntryKind::plugin},
        {"Effects.bundle", EntryKind::plugin},
        {"x.appex", EntryKind::appExtension},
        {"x.systemextension", EntryKind::systemExtension},
        {"x.dext", EntryKind::driver},
        {"x.kext", EntryKind::kernelExtension},
        {"x.\u212Aext", EntryKind::kernelExtension},
        {"x.qlgenerator", EntryKind::quickLook},
        {"x.mdimporter", EntryKind::spotlight},
        {"x.prefPane", EntryKind::preferencePane},
        {"x.osax", EntryKind::scriptingAddition},
        {"x.saver", EntryKind::screenSaver},
        {"x.xpi", EntryKind::browser},
        {"x.crx", EntryKind::browser},
        {"x.safariextz", EntryKind::browser},
        {"libx.dylib", EntryKind::nativeLibrary},
        {"mod.cpython-311-darwin.so", EntryKind::nativeLibrary},
        {"addon.node", EntryKind::nativeLibrary},
        {"readme.txt", std::nullopt},
        {"noextension", std::nullopt},
        {".app", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        // Extension rows do not look at the file system: files, folders and missing items alike.
        const std::string file = tree.file(std::string("files/") + name);
        // File and folder carry the same name, so they need separate parents to exist side by
        // side.
        const std::string folder = tree.dir(std::string("dirs/") + name);
        EXPECT_EQ(Scanner::kind(file, std::nullopt), expected) << name;
        EXPECT_EQ(Scanner::kind(folder, true), expected) << name;
        // Nothing was created below missing/, so this result can come from the name alone.
        EXPECT_EQ(Scanner::kind(tree.path(std::string("missing/") + name), std::nullopt), expected) << name;
    }
}

TEST(EntryClassification, ManifestRule)
{
    TempTree tree;
    tree.file("ext/manifest.json", R"({"manifest_version": 3, "name": "X"})");
    tree.file("nokey/manifest.json", R"({"name": "X"})");
    // The key sits in an element of a top-level array, not in a top-level object, and therefore
    // does not count.
    tree.file("array/manifest.json", R"([{"manifest_version": 3}])");
    // The closing brace is missing, so the key is present in the text but the document does not
    // parse.
    tree.file("broken/manifest.json", R"({"manifest_version": 3)");
    tree.file("file-with-manifest", "");
    // A folder with a library's extension and no manifest: the extension decides even when the
    // flag says folder.
    tree.dir("library.dylib");
    EXPECT_EQ(Scanner::kind(tree.path("ext"), std::nullopt), EntryKind::browser);
    EXPECT_EQ(Scanner::kind(tree.path("ext"), true), EntryKind::browser);
    // The folder flag given as false is believed: no manifest is read.
    EXPECT_EQ(Scanner::kind(tree.path("ext"), false), std::nullopt);
    EXPECT_EQ(Scanner::kind(tree.path("nokey"), true), std::nullopt);
    EXPECT_EQ(Scanner::kind(tree.path("array"), true), std::nullopt);
    EXPECT_EQ(Scanner::kind(tree.path("broken"), true), std::nullopt);
    EXPECT_EQ(Scanner::kind(tree.path("file-with-manifest"), std::nullopt), std::nullopt);
    EXPECT_EQ(Scanner::kind(tree.path("gone"), std::nullopt), std::nullopt);
    EXPECT_EQ(Scanner::kind(tree.path("library.dylib"), true), EntryKind::nativeLibrary);
}

TEST(DisplayName, Candidates)
{
    using C = std::vector<std::optional<std::string>>;
    // Candidates are tried in order and the first usable one wins. A build variable rules a
    // candidate out even in the middle of other text, and quotes are removed before the test for
    // emptiness, so a pair of quotes with nothing between them ends at the fallback.
    const std::tuple<const char*, C, const char*> cases[] = {
        {"first present wins", C{std::nullopt, "Name", "Manifest"}, "Name"},
        {"blank display name skipped", C{"  \t\n", "Name"}, "Name"},
        {"build variables skipped", C{"${PRODUCT_NAME}", "$(PRODUCT_NAME)", "Real"}, "Real"},
        {"variable inside a name", C{"My $(TARGET) App"}, "fallback"},
        {"quotes removed", C{"  \"Quoted App\"  "}, "Quoted App"},
        {"message key rejected", C{std::nullopt, std::nullopt, "__MSG_appName__"}, "fallback"},
        {"only quotes", C{"\"\""}, "fallback"},
        {"none", C{}, "fallback"},
    };
    for (const auto& [name, candidates, expected] : cases) {
        EXPECT_EQ(Scanner::displayName(candidates, "fallback"), expected) << name;
    }
}

} // namespace
