#include <gtest/gtest.h>

#include "manufacturer/url_host.h"
#include "manufacturer/vendor_source.h"

namespace {

TEST(VendorSourceValidURL, Table)
{
    struct Case {
        std::string_view name;
        std::string text;
        std::optional<std::string> expected;
    };
    const std::string prefix = "https://example.com/";
    const std::string kLongest = prefix + std::string(VendorSource::kMaxURLLength - prefix.size(), 'a');
    const Case cases[] = {
        {"plain https address", "https://example.com/page?x=1#top", "https://example.com/page?x=1#top"},
        {"blanks and a line break around it are trimmed", "  https://example.com/a \n", "https://example.com/a"},
        {"tabs, CR LF and no-break spaces around it", "\t\xc2\xa0https://example.com\r\n", "https://example.com"},
        {"scheme in capitals, returned unchanged", "HTTPS://Example.COM/X", "HTTPS://Example.COM/X"},
        {"mixed-case scheme", "hTtPs://example.com", "hTtPs://example.com"},
        {"port and IPv6 host", "https://[::1]:8443/", "https://[::1]:8443/"},
        {"unencrypted web scheme", "http://example.com", std::nullopt},
        {"other scheme", "ftp://example.com/file", std::nullopt},
        {"no scheme", "example.com/page", std::nullopt},
        {"scheme without slashes", "https:example.com", std::nullopt},
        {"one slash only", "https:/example.com/page", std::nullopt},
        {"empty host: three slashes", "https:///page", std::nullopt},
        {"nothing after the scheme", "https://", std::nullopt},
        {"user name", "https://user@example.com/", std::nullopt},
        {"user name and password", "https://user:secret@example.com/", std::nullopt},
        {"password only", "https://:secret@example.com/", std::nullopt},
        {"empty user part", "https://@example.com/", std::nullopt},
        {"blank inside", "https://example.com/a b", std::nullopt},
        {"line break inside", "https://example.com/a\nb", std::nullopt},
        {"empty text", "", std::nullopt},
        {"white space only", " \n\t", std::nullopt},
        {"NUL byte inside", std::string("https://example.com/\0x", 22), std::nullopt},
        {"as long as accepted", kLongest, kLongest},
        {"one byte longer", kLongest + "x", std::nullopt},
        {"as long as accepted with blanks around it", " " + kLongest + "\n", kLongest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VendorSource::validURL(c.text), c.expected);
    }
}

AppResult entry(std::string name, std::string bundleIdentifier, std::string path = "/Applications/X.app")
{
    return AppResult{.name = std::move(name), .path = std::move(path), .bundleIdentifier = std::move(bundleIdentifier)};
}

constexpr std::string_view kMicrosoftURL =
    "https://support.microsoft.com/en-gb/office/lifecycle/officeinstall/"
    "upgrade-macos-to-continue-receiving-microsoft-365-and-office-for-mac-updates?nochrome=true";
constexpr std::string_view kAdobeURL =
    "https://helpx.adobe.com/download-install/apps/system-requirements/apps-compatible-macos.html";
constexpr std::string_view kZoomURL = "https://support.zoom.com/hc/en/article?id=zm_kb&sysparm_article=KB0060748";

TEST(VendorSourceResolve, Table)
{
    using Aliases = std::vector<std::string>;
    struct Case {
        std::string_view name;
        AppResult app;
        std::optional<std::string> override;
        std::optional<VendorSource> expected;
    };
    const Case cases[] = {
        {"Word with a capital W", entry("Microsoft Word", "com.microsoft.Word"), std::nullopt,
         VendorSource{std::string(kMicrosoftURL), Aliases{"Microsoft Word", "Word", "Microsoft Word"}, false}},
        {"OneNote", entry("OneNote", "com.microsoft.onenote.mac"), std::nullopt,
         VendorSource{std::string(kMicrosoftURL), Aliases{"OneNote", "OneNote", "Microsoft OneNote"}, false}},
        {"Kelvin sign lower-cases to k", entry("Outlook", "com.microsoft.outlooK"), std::nullopt,
         VendorSource{std::string(kMicrosoftURL), Aliases{"Outlook", "Outlook", "Microsoft Outlook"}, false}},
        {"Microsoft entry outside the table", entry("Teams", "com.microsoft.teams2"), std::nullopt, std::nullopt},
        {"Adobe prefix in capitals", entry("Adobe Photoshop 2025", "COM.ADOBE.Photoshop"), std::nullopt,
         VendorSource{std::string(kAdobeURL), Aliases{"Adobe Photoshop 2025", "Photoshop"}, false}},
        {"Lightroom Classic gets both names, in list order",
         entry("Adobe lightroom classic", "com.adobe.LightroomClassicCC7"), std::nullopt,
         VendorSource{std::string(kAdobeURL), Aliases{"Adobe lightroom classic", "Lightroom Classic", "Lightroom"},
                      false}},
        {"Adobe entry naming no product", entry("Adobe Bridge", "com.adobe.bridge14"), std::nullopt,
         VendorSource{std::string(kAdobeURL), Aliases{"Adobe Bridge"}, false}},
        {"Adobe prefix without its final point", entry("Photoshop", "com.adobe"), std::nullopt, std::nullopt},
        {"Adobe-like prefix", entry("Photoshop", "com.adobex.photoshop"), std::nullopt, std::nullopt},
        {"Zoom", entry("zoom.us", "us.zoom.xos"), std::nullopt,
         VendorSource{std::string(kZoomURL), Aliases{"zoom.us", "Zoom", "Zoom Workplace"}, false}},
        {"valid override beats the built-in table", entry("Microsoft Word", "com.microsoft.word"),
         " https://example.com/word\n", VendorSource{"https://example.com/word", Aliases{"Microsoft Word"}, true}},
        {"override for an unknown entry", entry("Tool", ""), "https://tools.example/status",
         VendorSource{"https://tools.example/status", Aliases{"Tool"}, true}},
        {"override that no longer validates falls back to the table", entry("Zoom", "us.zoom.xos"),
         "http://example.com", VendorSource{std::string(kZoomURL), Aliases{"Zoom", "Zoom", "Zoom Workplace"}, false}},
        {"override that no longer validates, no built-in page", entry("Tool", "org.example.tool"),
         "https://user@example.com", std::nullopt},
        {"no identifier, no override", entry("Tool", ""), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VendorSource::resolve(c.app, c.override), c.expected);
    }
}

TEST(VendorSourceResolve, HostsAreSettings)
{
    VendorHosts hosts;
    hosts.zoom = "zoom.test";
    const auto source = VendorSource::resolve(entry("Zoom", "us.zoom.xos"), std::nullopt, hosts);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->url, "https://zoom.test/hc/en/article?id=zm_kb&sysparm_article=KB0060748");
}

TEST(VendorSource, SourceKeyIsTheIdentifierElseThePath)
{
    EXPECT_EQ(sourceKey(entry("A", "Com.Example.A ", "/a.app")), "Com.Example.A ");
    EXPECT_EQ(sourceKey(entry("A", "", "/Library/Audio/Plug-Ins/VST3/A.vst3")), "/Library/Audio/Plug-Ins/VST3/A.vst3");
}

TEST(UrlHost, LowerCasedOrEmpty)
{
    EXPECT_EQ(urlHost("https://Support.Example.COM/a?b"), "support.example.com");
    EXPECT_EQ(urlHost("https://user@h.example:8443/"), "h.example");
    EXPECT_EQ(urlHost("not a url"), "");
    EXPECT_EQ(urlHost(""), "");
}

} // namespace
