#include <gtest/gtest.h>

#include "tests/support/bundle_builder.h"
#include "tests/support/temp_tree.h"
#include "workspace/app_version.h"

namespace {

TEST(AppVersion, FallbacksAreIndependent)
{
    TempTree tree;
    struct Case {
        std::string_view name;
        std::optional<std::map<std::string, PlistValue>> keys;
        QString version;
        QString build;
    };
    const Case cases[] = {
        {"both texts",
         std::map<std::string, PlistValue>{{"CFBundleShortVersionString", std::string("1.4")},
                                           {"CFBundleVersion", std::string("27")}},
         "1.4", "27"},
        {"no list", std::nullopt, "Entwicklung", "\u2013"},
        {"numbers instead of texts",
         std::map<std::string, PlistValue>{{"CFBundleShortVersionString", std::int64_t(14)},
                                           {"CFBundleVersion", std::int64_t(27)}},
         "Entwicklung", "\u2013"},
        {"version only", std::map<std::string, PlistValue>{{"CFBundleShortVersionString", std::string("2.0")}}, "2.0",
         "\u2013"},
        {"build only", std::map<std::string, PlistValue>{{"CFBundleVersion", std::string("31")}}, "Entwicklung", "31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const PlistFormat format : {PlistFormat::xml, PlistFormat::binary}) {
            std::optional<BundleInfo> info;
            if (c.keys) {
                info = PropertyList::bundleInfo(
                    fileBytes(writePlist(tree, std::string(c.name) + ".plist", *c.keys, format)));
            }
            EXPECT_EQ(AppVersion::version(info).toStdString(), c.version.toStdString());
            EXPECT_EQ(AppVersion::build(info).toStdString(), c.build.toStdString());
        }
    }
}

// The list compiled into the binary carries the project's version, and the build number only when the build
// was configured with one.
TEST(AppVersion, CompiledInformationList)
{
    EXPECT_EQ(AppVersion::version().toStdString(), KELVARA_VERSION);
    const std::string build = KELVARA_BUILD_NUMBER;
    EXPECT_EQ(AppVersion::build().toStdString(), build.empty() ? "\u2013" : build);
    const AboutOptions about = AppVersion::aboutOptions();
    EXPECT_EQ(about.applicationName, "Kelvara");
    EXPECT_EQ(about.applicationVersion, AppVersion::version());
    EXPECT_EQ(about.version, AppVersion::build());
    EXPECT_FALSE(about.credits.isEmpty());
}

// The configured list is also the Mac bundle's Info.plist: read from disk with the bundle reader, it gives the
// texts the About panel and the footer show, so Finder and the window cannot disagree about the version.
TEST(AppVersion, BundleListGivesTheShownTexts)
{
    const std::optional<BundleInfo> info = PropertyList::readBundleInfo(KELVARA_INFORMATION_LIST);
    ASSERT_TRUE(info.has_value()) << KELVARA_INFORMATION_LIST << " is not a property list";
    EXPECT_EQ(AppVersion::version(info).toStdString(), AppVersion::version().toStdString());
    EXPECT_EQ(AppVersion::build(info).toStdString(), AppVersion::build().toStdString());
}

} // namespace
