// `ScanPolicy`: the switches and exclusion rules a walk applies to every item it meets, and the two policies the
// application uses. Pure values; any thread. The checks work on path texts only and never touch the file system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ScanPolicy {
    bool includeHidden = false;
    bool skipSymbolicLinks = false;
    std::vector<std::string> excludedPaths; // absolute; each excludes itself and everything below it
    bool throttleProgress = false;
    bool skipPersonalData = false;
    // Where the scanned system is mounted: empty for the running one. Items are judged by their paths as they
    // are inside that system, so a mounted volume's "/Volumes/Mac/System" counts as "/System".
    std::string volume = {};

    static const ScanPolicy standard; // also what ScanPolicy{} gives
    static const ScanPolicy wholeMac; // hidden items, no symbolic links, system areas and personal data kept out

    // True when the walk must skip `itemPath` and everything below it. An excluded path or personal folder
    // (Documents, Desktop, Downloads) does not apply when `rootPath` lies inside that very area: a folder the
    // user chose there is walked.
    [[nodiscard]] bool excludes(std::string_view itemPath, std::string_view rootPath) const;

    // True when the personal-data rules reject `path` (photo and music libraries, cloud folders, caches, build
    // folders, Xcode and device-backup areas of a user's library). Applies to roots as well as walked items.
    [[nodiscard]] bool excludesPersonalData(std::string_view path) const;

    // The one path-comparison key: the standardised path with a leading "/private" dropped before
    // "/var/", "/tmp/" and "/etc/", so that both spellings of those folders compare equal.
    static std::string pathKey(std::string_view path);

    // The path as it is inside the scanned system: `path` without the volume's folder in front.
    [[nodiscard]] std::string_view insideVolume(std::string_view path) const;

    bool operator==(const ScanPolicy&) const = default;
};
