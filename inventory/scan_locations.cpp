#include "inventory/scan_locations.h"

#include <algorithm>

#include <array>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/path_text.h"

namespace ScanLocations {
namespace {

using namespace std::string_view_literals;

constexpr std::array kPluginSubfolders{
    "Audio/Plug-Ins"sv,
    "Plug-Ins"sv,
    "Internet Plug-Ins"sv,
    "QuickLook"sv,
    "Spotlight"sv,
    "PreferencePanes"sv,
    "Extensions"sv,
    "SystemExtensions"sv,
    "ScriptingAdditions"sv,
    "Screen Savers"sv,
    "OFX/Plugins"sv,
    "Application Support/Avid/Audio/Plug-Ins"sv,
    "Application Support/Adobe/Plug-Ins"sv,
    "Safari/Extensions"sv,
};

constexpr std::array kChromiumBrowserFolders{"Google/Chrome"sv, "Google/Chrome Beta"sv, "Microsoft Edge"sv,
                                             "BraveSoftware/Brave-Browser"sv, "Chromium"sv};

constexpr std::array kWholeMacRoots{"/Users/Shared"sv, "/opt"sv, "/usr/local"sv};

constexpr std::array kWholeMacApplicationSupportRoots{"Steam/steamapps/common"sv, "JetBrains/Toolbox/apps"sv,
                                                      "Setapp/Applications"sv};

// The visible entries directly inside `folder`, in the order the directory gives them (no sorting: that order
// is what the platform's own listing returns too). `folderOnly` keeps the entries that are folders themselves;
// a symbolic link is not one, matching the platform's is-directory property, which describes the link.
std::vector<std::string> listEntries(const std::string& folder, bool folderOnly)
{
    std::vector<std::string> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return entries;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with('.')) {
            continue;
        }
        std::string path = PathText::appending(folder, name);
        if (folderOnly) {
            bool isFolder = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat info {};
                isFolder = ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            }
            if (!isFolder) {
                continue;
            }
        }
        entries.push_back(std::move(path));
    }
    ::closedir(dir);
    return entries;
}

} // namespace

std::vector<std::string> pluginRoots(const std::string& home, const std::string& system)
{
    const std::string homeFolder = PathText::standardized(home);
    const std::string userLibrary = PathText::appending(homeFolder, "Library");
    const std::string applicationSupport = PathText::appending(userLibrary, "Application Support");
    std::vector<std::string> roots;
    for (const auto subfolder : kPluginSubfolders) {
        roots.push_back(PathText::appending(PathText::appending(system, "Library"), subfolder));
    }
    for (const auto subfolder : kPluginSubfolders) {
        roots.push_back(PathText::appending(userLibrary, subfolder));
    }
    for (const auto browser : kChromiumBrowserFolders) {
        for (const auto& profile : listEntries(PathText::appending(applicationSupport, browser), true)) {
            roots.push_back(PathText::appending(profile, "Extensions"));
        }
    }
    for (const auto& profile : listEntries(PathText::appending(applicationSupport, "Firefox/Profiles"), false)) {
        roots.push_back(PathText::appending(profile, "extensions"));
    }
    return roots;
}

std::vector<std::string> roots(bool wholeMac, const std::string& home, const std::vector<std::string>& additional,
                               const std::string& system)
{
    const std::string homeFolder = PathText::standardized(home);
    std::vector<std::string> result{PathText::appending(system, "Applications"),
                                    PathText::appending(homeFolder, "Applications"),
                                    PathText::appending(system, "System/Applications")};
    for (auto& root : pluginRoots(homeFolder, system)) {
        result.push_back(std::move(root));
    }
    if (wholeMac) {
        for (const auto root : kWholeMacRoots) {
            result.push_back(PathText::appending(system, root.substr(1)));
        }
        const std::string applicationSupport = PathText::appending(homeFolder, "Library/Application Support");
        for (const auto folder : kWholeMacApplicationSupportRoots) {
            result.push_back(PathText::appending(applicationSupport, folder));
        }
    }
    result.insert(result.end(), additional.begin(), additional.end());
    return result;
}

std::vector<std::string> volumeRoots(const std::string& volume, bool wholeMac,
                                     const std::vector<std::string>& additional)
{
    std::vector<std::string> homes;
    for (auto& folder : listEntries(PathText::appending(volume, "Users"), true)) {
        if (PathText::lastComponent(folder) != "Shared") {
            homes.push_back(std::move(folder));
        }
    }
    // The directory's order differs between copies of a volume; the roots do not.
    std::sort(homes.begin(), homes.end());
    if (homes.empty()) {
        homes.push_back(volume); // its own locations only: what a home would add, the system has already
    }
    // Every home repeats the system's locations; the set beside the ordered list keeps the de-duplication
    // linear, as a volume of a school or a lab holds thousands of user folders.
    std::vector<std::string> result;
    std::unordered_set<std::string> listed;
    for (const auto& home : homes) {
        for (auto& root : roots(wholeMac, home, {}, volume)) {
            if (listed.insert(root).second) {
                result.push_back(std::move(root));
            }
        }
    }
    result.insert(result.end(), additional.begin(), additional.end());
    return result;
}

std::string currentHome()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? std::size_t(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

} // namespace ScanLocations
