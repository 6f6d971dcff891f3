#include "manufacturer/vendor_source.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/localized_contains.h"
#include "core/text_case.h"
#include "core/white_space.h"
#include "manufacturer/curl_url.h"

namespace {

constexpr std::string_view kMicrosoftPage = "/en-gb/office/lifecycle/officeinstall/"
                                            "upgrade-macos-to-continue-receiving-microsoft-365-and-office-for-mac-"
                                            "updates?nochrome=true";
constexpr std::string_view kAdobePage = "/download-install/apps/system-requirements/apps-compatible-macos.html";
constexpr std::string_view kZoomPage = "/hc/en/article?id=zm_kb&sysparm_article=KB0060748";
constexpr std::string_view kAdobePrefix = "com.adobe.";
constexpr std::string_view kZoomIdentifier = "us.zoom.xos";

struct MicrosoftProduct {
    std::string_view bundleIdentifier;
    std::string_view name;
};
constexpr std::array<MicrosoftProduct, 5> kMicrosoftProducts = {{
    {"com.microsoft.word", "Word"},
    {"com.microsoft.excel", "Excel"},
    {"com.microsoft.powerpoint", "PowerPoint"},
    {"com.microsoft.outlook", "Outlook"},
    {"com.microsoft.onenote.mac", "OneNote"},
}};

// "Lightroom Classic" stands before "Lightroom" so that an entry named after the first gets both, in this order.
constexpr std::array<std::string_view, 9> kAdobeProducts = {
    "Photoshop",     "Illustrator",  "InDesign", "Lightroom Classic",    "Lightroom",
    "After Effects", "Premiere Pro", "Acrobat",  "Adobe Creative Cloud",
};

// An authority must follow "scheme://": the URL parser would otherwise take the first path segment of
// "https:///path" or "https:/host" for a host, and such an address has none.
bool hasAuthority(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || text.substr(colon, 3) != "://" || colon + 3 >= text.size()) {
        return false;
    }
    return std::string_view("/?#").find(text[colon + 3]) == std::string_view::npos;
}

VendorSource builtIn(const std::string& host, std::string_view page, std::vector<std::string> aliases)
{
    std::string url = "https://" + host + std::string(page);
    if (!VendorSource::validURL(url)) {
        std::abort(); // the built-in pages are constants; a host setting that breaks them is a programming error
    }
    return VendorSource{std::move(url), std::move(aliases), false};
}

// Code points of UTF-8 text: every byte that does not continue a sequence starts one.
std::size_t characterCount(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

} // namespace

std::optional<std::string> VendorSource::validURL(std::string_view text)
{
    const std::string_view trimmed = WhiteSpace::trimmed(text);
    if (characterCount(trimmed) > kMaxURLLength || !hasAuthority(trimmed)) {
        return std::nullopt;
    }
    const auto parts = CurlUrl::parts(trimmed);
    if (!parts) {
        return std::nullopt;
    }
    const bool secure = parts->scheme && TextCase::lower(*parts->scheme) == "https";
    const bool hostGiven = parts->host && !parts->host->empty();
    // Any user part refuses the address, an empty one ("https://@host") included.
    if (!secure || !hostGiven || parts->carriesCredentials()) {
        return std::nullopt;
    }
    return std::string(trimmed);
}

std::optional<VendorSource> VendorSource::resolve(const AppResult& app, const std::optional<std::string>& override,
                                                  const VendorHosts& hosts)
{
    if (override) {
        if (auto url = validURL(*override)) {
            return VendorSource{std::move(*url), {app.name}, true};
        }
    }
    const std::string identifier = TextCase::lower(app.bundleIdentifier);
    if (identifier.starts_with(kAdobePrefix)) {
        std::vector<std::string> aliases = {app.name};
        for (std::string_view product : kAdobeProducts) {
            if (localizedCaseInsensitiveContains(app.name, product)) {
                aliases.emplace_back(product);
            }
        }
        return builtIn(hosts.adobe, kAdobePage, std::move(aliases));
    }
    for (const MicrosoftProduct& product : kMicrosoftProducts) {
        if (identifier == product.bundleIdentifier) {
            const std::string name(product.name);
            return builtIn(hosts.microsoft, kMicrosoftPage, {app.name, name, "Microsoft " + name});
        }
    }
    if (identifier == kZoomIdentifier) {
        return builtIn(hosts.zoom, kZoomPage, {app.name, "Zoom", "Zoom Workplace"});
    }
    return std::nullopt;
}

std::string sourceKey(const AppResult& app)
{
    return app.bundleIdentifier.empty() ? app.path : app.bundleIdentifier;
}
