// What one page fetch ends with: the page, a refusal or transport failure that already holds the German text
// the user reads, or the caller's cancellation. Pure values; any thread.
#pragma once

#include <string>
#include <variant>

// The page text as the analysis reads it (HTML already converted to plain text, not trimmed), and the address
// the content finally came from after redirects.
struct VendorPage {
    std::string text;
    std::string finalURL;

    bool operator==(const VendorPage&) const = default;
};

// Every way a fetch can fail for the user: its message is the whole user-facing description.
struct VendorError {
    std::string message;

    bool operator==(const VendorError&) const = default;
};

// The caller asked to stop; kept apart from failures so that a cancelled run leaves the entry untouched.
struct FetchCancelled {
    bool operator==(const FetchCancelled&) const = default;
};

using FetchResult = std::variant<VendorPage, VendorError, FetchCancelled>;
