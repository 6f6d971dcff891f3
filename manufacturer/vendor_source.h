// `VendorSource`: the page that speaks for an entry and the product names to look for in it; the rule that
// picks it (the user's assignment first, then the built-in table) and the source key of an entry. Pure
// functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/app_result.h"

// The sites of the built-in vendor pages. They are settings; the paths and queries on them are fixed.
struct VendorHosts {
    std::string microsoft = "support.microsoft.com";
    std::string adobe = "helpx.adobe.com";
    std::string zoom = "support.zoom.com";

    bool operator==(const VendorHosts&) const = default;
};

struct VendorSource {
    std::string url;                  // a validated absolute https address
    std::vector<std::string> aliases; // the entry's name first
    bool custom = false;              // the user's own assignment

    bool operator==(const VendorSource&) const = default;

    // The longest page address accepted anywhere, in characters: what HTTP asks every sender and recipient to
    // support. Longer ones serve no real support page and cost the window a long layout wherever they are shown.
    static constexpr std::size_t kMaxURLLength = 8000;

    // The trimmed `text` when it is an absolute https address with a host and without user name or password,
    // at most kMaxURLLength characters long.
    static std::optional<std::string> validURL(std::string_view text);

    // The user's assignment when it is still valid, else the built-in page for the entry, else none.
    static std::optional<VendorSource> resolve(const AppResult& app, const std::optional<std::string>& override,
                                               const VendorHosts& hosts = VendorHosts());
};

// The key under which an entry's assignment is stored: its bundle identifier, or its path when it has none.
// Used as is, without folding or trimming.
std::string sourceKey(const AppResult& app);
