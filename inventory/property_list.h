// The bundle information keys the inspection uses, read from an Info.plist (XML or binary) with libplist.
// Any thread.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

struct BundleInfo {
    // Each is present only when the key holds a text value: a number under a text key is absent, not "123".
    std::optional<std::string> displayName;  // CFBundleDisplayName
    std::optional<std::string> name;         // CFBundleName
    std::optional<std::string> executable;   // CFBundleExecutable
    std::optional<std::string> shortVersion; // CFBundleShortVersionString
    std::optional<std::string> version;      // CFBundleVersion
    std::optional<std::string> identifier;   // CFBundleIdentifier

    bool operator==(const BundleInfo&) const = default;
};

namespace PropertyList {

// No value when the file is missing, unreadable, not a property list, or its top level is not a dictionary.
std::optional<BundleInfo> readBundleInfo(const std::string& path);

// The same from the file open at `fd`.
std::optional<BundleInfo> readBundleInfo(int fd);

// The same from bytes already in memory.
std::optional<BundleInfo> bundleInfo(const std::string& bytes);

// The text under `keys`, one dictionary key per level, in the property list at `path` (a system's
// SystemVersion.plist, its network preferences). No value when the file is no property list within the same
// bounds as above, or nothing, or no text, stands there.
std::optional<std::string> readText(const std::string& path, std::initializer_list<std::string_view> keys);

} // namespace PropertyList
