/*
 * Gathers the computer name, system text and architecture for a report, from files below a root
 * and, for the running machine, from uname and gethostname. running and volume both go through
 * computerName and systemName, and each has its own fallback when the computer name comes back
 * empty. Missing files or keys do not fail the call; they leave an empty text that the next source
 * may replace.
 */
#include "inventory/machine_facts.h"

#include <array>
#include <fstream>
#include <string>

#include <sys/utsname.h>
#include <unistd.h>

#include "core/path_text.h"
#include "inventory/property_list.h"

namespace MachineFacts {
namespace {

// Where the system keeps what it says about itself, relative to its root.
constexpr std::string_view kPreferences = "/Library/Preferences/SystemConfiguration/preferences.plist";
constexpr std::string_view kSystemVersion = "/System/Library/CoreServices/SystemVersion.plist";
constexpr std::array<std::string_view, 2> kOsRelease = {"/etc/os-release", "/usr/lib/os-release"};

// An os-release file is far smaller; a longer line is not read on.
constexpr std::size_t kLongestLine = 4096;

// The relative paths start with a slash, so a root of / is dropped to avoid a double one: / gives
// /etc/os-release, while /Volumes/Disk gives /Volumes/Disk/etc/os-release.
std::string under(const std::string& root, std::string_view relative)
{
    return (root == "/" ? std::string() : root) + std::string(relative);
}

// The value of an os-release assignment: shell quoting with double or single quotes, backslash escapes
// inside double quotes and unquoted.
std::string unquoted(std::string_view value)
{
    std::string out;
    char quote = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (c == quote) {
            quote = 0;
        } else if (c == '\\' && quote != '\'' && i + 1 < value.size()) {
            // Takes the escaped character as it is, so \n becomes n; a backslash at the very end
            // has nothing to escape and is kept.
            out += value[++i];
        } else {
            out += c;
        }
    }
    return out;
}

std::string osRelease(const std::string& root)
{
    // The first file that opens decides, even when it holds no NAME; the second is tried only when
    // the first cannot be opened.
    for (const std::string_view file : kOsRelease) {
        std::ifstream in(under(root, file));
        if (!in) {
            continue;
        }
        std::string name;
        std::string version;
        std::string line;
        while (std::getline(in, line) && line.size() <= kLongestLine) {
            const std::string_view text(line);
            if (text.starts_with("NAME=")) {
                name = unquoted(text.substr(5));
            } else if (text.starts_with("VERSION_ID=")) {
                version = unquoted(text.substr(11));
            }
        }
        // A name without a version stands alone; a version without a name gives an empty text.
        return name.empty() || version.empty() ? name : name + " " + version;
    }
    return {};
}

} // namespace

std::string computerName(const std::string& root)
{
    return PropertyList::readText(under(root, kPreferences), {"System", "System", "ComputerName"}).value_or("");
}

std::string systemName(const std::string& root)
{
    const std::string list = under(root, kSystemVersion);
    const auto product = PropertyList::readText(list, {"ProductName"});
    const auto version = PropertyList::readText(list, {"ProductVersion"});
    // The os-release files are consulted only when ProductName is missing or empty; a missing
    // version just shortens the text.
    if (product && !product->empty()) {
        return version && !version->empty() ? *product + " " + *version : *product;
    }
    return osRelease(root);
}

std::string architectureName(std::string_view machine)
{
    if (machine == "aarch64" || machine == "arm64" || machine == "aarch64_be") {
        return "arm64";
    }
    if (machine == "x86_64" || machine == "amd64") {
        return "x86_64";
    }
    return std::string(machine);
}

ReportMachine running()
{
    ReportMachine machine{.name = computerName("/"), .system = systemName("/"), .architecture = {}};
    if (machine.name.empty()) {
        std::array<char, 256> host{};
        // One byte less is offered than the zero-filled array holds, so the text stays terminated
        // even when a long host name is cut.
        if (::gethostname(host.data(), host.size() - 1) == 0) {
            machine.name = host.data();
        }
    }
    utsname system{};
    if (::uname(&system) == 0) {
        machine.architecture = architectureName(system.machine);
    }
    return machine;
}

ReportMachine volume(const std::string& root)
{
    ReportMachine machine{.name = computerName(root), .system = systemName(root), .architecture = {}};
    if (machine.name.empty()) {
        machine.name = std::string(PathText::lastComponent(root));
    }
    return machine;
}

} // namespace MachineFacts
