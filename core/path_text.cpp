/*
 * Handles paths purely as text, splitting at "/" and rebuilding or slicing. The splitting
 * functions build on lastComponent and return views into the caller's text, which must outlive
 * them. Only absolute asks the system for anything, namely the current folder, before it hands
 * over to standardized.
 */
#include "core/path_text.h"

#include <filesystem>
#include <vector>

namespace PathText {

std::string standardized(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    // The bound includes path.size(), so a path ending in "/" yields one last empty part, which is
    // dropped; at then passes the end and the loop stops.
    while (at <= path.size()) {
        const std::size_t next = std::min(path.find('/', at), path.size());
        const std::string_view part = path.substr(at, next - at);
        if (part == "..") {
            // With nothing left to pop, ".." is ignored, which keeps "/../a" at "/a".
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = next + 1;
    }
    std::string out;
    out.reserve(path.size());
    for (const auto part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? std::string("/") : out;
}

std::string_view lastComponent(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    // A path of slashes only has shrunk to "/" by now; cutting after its slash would give an empty
    // name.
    if (path == "/") {
        return path;
    }
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view extension(std::string_view path)
{
    const std::string_view last = lastComponent(path);
    const std::size_t dot = last.rfind('.');
    // The dot is searched in the last component only, so "/a.b/c" has no extension.
    if (dot == std::string_view::npos || dot == 0) {
        return {};
    }
    return last.substr(dot + 1);
}

std::string_view lastComponentWithoutExtension(std::string_view path)
{
    const std::string_view last = lastComponent(path);
    const std::size_t dot = last.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return last;
    }
    return last.substr(0, dot);
}

std::string appending(std::string_view base, std::string_view relative)
{
    std::string out(base);
    if (out.empty() || out.back() != '/') {
        out += '/';
    }
    out += relative;
    return out;
}

bool isAtOrBelow(std::string_view path, std::string_view folder)
{
    // Most pairs differ right after the leading "/"; that settles them without a call to memcmp.
    if (folder.size() > 1 && (path.size() < folder.size() || path[1] != folder[1])) {
        return false;
    }
    // The character after the prefix must be a separator: "/a/bc" starts with "/a/b", but its
    // fifth character is "c", so it is not below. A folder ending in "/" already brings that
    // separator.
    return path.starts_with(folder) &&
           (path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/');
}

std::string absolute(std::string_view path)
{
    if (path.starts_with('/')) {
        return standardized(path);
    }
    std::error_code ignored;
    // Joining comes first so that ".." can climb out of the current folder: "../b" in "/x/y" gives
    // "/x/b".
    return standardized((std::filesystem::current_path(ignored) / path).string());
}

} // namespace PathText
