#include "inventory/scan_policy.h"

#include <array>
#include <unordered_set>

#include "core/path_text.h"
#include "core/text_case.h"

const ScanPolicy ScanPolicy::standard{};

const ScanPolicy ScanPolicy::wholeMac{
    .includeHidden = true,
    .skipSymbolicLinks = true,
    .excludedPaths = {"/dev",
                      "/Network",
                      "/Volumes",
                      "/net",
                      "/home",
                      "/System/Volumes",
                      "/System/Library",
                      "/System/Cryptexes",
                      "/System/DriverKit",
                      "/.vol",
                      "/private",
                      "/bin",
                      "/sbin",
                      "/usr/bin",
                      "/usr/sbin",
                      "/usr/lib",
                      "/usr/libexec",
                      "/usr/share",
                      "/cores",
                      "/Library/Developer",
                      "/.Spotlight-V100",
                      "/.fseventsd",
                      "/.DocumentRevisions-V100"},
    .throttleProgress = true,
    .skipPersonalData = true,
};

namespace {

using namespace std::string_view_literals;

// The tables hold lower-case ASCII; every comparison with them folds the other side's ASCII letters, so a
// component is never copied just to be lower-cased.
char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool equalsLower(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (asciiLower(text[i]) != lower[i]) {
            return false;
        }
    }
    return true;
}

bool startsWithLower(std::string_view text, std::string_view lowerPrefix)
{
    return text.size() >= lowerPrefix.size() && equalsLower(text.substr(0, lowerPrefix.size()), lowerPrefix);
}

struct FoldedHash {
    std::size_t operator()(std::string_view text) const
    {
        std::size_t hash = 14695981039346656037ull;
        for (const char c : text) {
            hash = (hash ^ static_cast<unsigned char>(asciiLower(c))) * 1099511628211ull;
        }
        return hash;
    }
};

struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const
    {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (asciiLower(a[i]) != asciiLower(b[i])) {
                return false;
            }
        }
        return true;
    }
};

// A hash set of lower-case ASCII names with a filter in front: most path components ("Contents", "MacOS",
// "Resources") share no first letter and length with any name, and skip hashing altogether.
class NameTable {
public:
    NameTable(std::initializer_list<std::string_view> names) : m_names(names)
    {
        for (const auto name : names) {
            m_lengthsByFirst[static_cast<unsigned char>(name.front())] |= 1u << name.size();
        }
    }

    [[nodiscard]] bool contains(std::string_view text) const
    {
        if (text.empty() || text.size() >= 32) {
            return false;
        }
        const auto first = static_cast<unsigned char>(asciiLower(text.front()));
        return (m_lengthsByFirst[first] >> text.size() & 1u) != 0 && m_names.contains(text);
    }

private:
    std::unordered_set<std::string_view, FoldedHash, FoldedEqual> m_names;
    std::array<std::uint32_t, 256> m_lengthsByFirst{};
};

// Function-local so that a policy check from another file's static initialiser never meets an unbuilt table.
const NameTable& blockedFolderNames()
{
    static const NameTable names{
        "pictures",      "photos",       "fotos",        "bilder",      "cloudstorage", "mobile documents",
        "clouddocs",     "dropbox",      "google drive", "googledrive", "icloud drive", "icloud",
        "nextcloud",     "pcloud drive", "caches",       "cache",       "logs",         "deriveddata",
        "coresimulator", ".build",       "node_modules", ".git",        ".svn",         ".hg",
        ".trash",        ".trashes",     ".cache",       ".npm",        ".gradle",
    };
    return names;
}

const NameTable& blockedPackageExtensions()
{
    static const NameTable names{"photoslibrary", "photolibrary", "aplibrary",     "lrlibrary",
                                 "lrdata",        "musiclibrary", "imovielibrary", "xcarchive",
                                 "dsym",          "xcodeproj",    "xcworkspace"};
    return names;
}

const NameTable& personalFolderNames()
{
    static const NameTable names{"documents", "desktop", "downloads"};
    return names;
}

// "OneDrive - Firma", "Dropbox (Team)", "GoogleDrive-anna@example.com": the forms the sync clients give their folders.
constexpr std::array kCloudFolderPrefixes{"onedrive - "sv, "onedrive-"sv, "dropbox ("sv, "dropbox - "sv,
                                          "googledrive-"sv};

// A path component in lower case, for the folding comparisons above. An ASCII component already is its own
// lower case up to ASCII folding. Anything else goes through ICU's full lower-casing: among all code points
// outside ASCII only the Kelvin sign U+212A lower-cases to pure ASCII ("k"), which reaches "desktop" and
// "xcworkspace", so an ASCII fold alone would let "Des\u212Atop" through. Canonical equivalence adds nothing
// for these tables: the only other non-ASCII code points equivalent to ASCII are U+037E (";") and U+1FEF ("`").
class LowerComponent {
public:
    LowerComponent(std::string_view component, bool ascii) : m_text(component)
    {
        if (!ascii) {
            m_lowered = TextCase::lower(component);
            m_text = m_lowered;
        }
    }
    LowerComponent(const LowerComponent&) = delete; // m_text may point into m_lowered
    LowerComponent& operator=(const LowerComponent&) = delete;

    [[nodiscard]] std::string_view text() const { return m_text; }

private:
    std::string m_lowered;
    std::string_view m_text;
};

// `hasDot`: whether the component holds a "." (lower-casing neither adds nor removes one).
bool isBlockedComponent(std::string_view lower, bool hasDot)
{
    if (blockedFolderNames().contains(lower)) {
        return true;
    }
    const char first = asciiLower(lower.front());
    if (first == 'o' || first == 'd' || first == 'g') {
        if (equalsLower(lower, "onedrive")) {
            return true;
        }
        for (const auto prefix : kCloudFolderPrefixes) {
            if (startsWithLower(lower, prefix)) {
                return true;
            }
        }
    }
    if (!hasDot) {
        return false; // "photoslibrary" alone is a name, not a package
    }
    std::string_view rest = lower;
    while (!rest.empty() && rest.back() == '.') {
        rest.remove_suffix(1);
    }
    const std::size_t dot = rest.rfind('.');
    return !rest.empty() &&
           blockedPackageExtensions().contains(dot == std::string_view::npos ? rest : rest.substr(dot + 1));
}

// The components of a standardised absolute path after its leading "/", without copying them. One pass over
// the bytes also notes what the table checks need, so no component is read twice.
class Components {
public:
    explicit Components(std::string_view path) : m_path(path) {}

    bool next(std::string_view& component)
    {
        if (m_at >= m_path.size()) {
            return false;
        }
        std::size_t end = m_at;
        unsigned char high = 0;
        m_hasDot = false;
        for (; end < m_path.size() && m_path[end] != '/'; ++end) {
            high |= static_cast<unsigned char>(m_path[end]);
            m_hasDot = m_hasDot || m_path[end] == '.';
        }
        m_ascii = high < 0x80;
        component = m_path.substr(m_at, end - m_at);
        m_end = end;
        m_at = end + 1;
        return true;
    }

    // Where the component last returned ends: the path up to here names that component's location.
    [[nodiscard]] std::size_t end() const { return m_end; }
    [[nodiscard]] bool ascii() const { return m_ascii; }
    [[nodiscard]] bool hasDot() const { return m_hasDot; }

private:
    std::string_view m_path;
    std::size_t m_at = 1;
    std::size_t m_end = 0;
    bool m_ascii = true;
    bool m_hasDot = false;
};

// The walk hands over standardised paths; checking that is cheaper than standardising again, and only a path
// that needs it costs an allocation.
bool isStandardized(std::string_view path)
{
    if (path.empty() || path.front() != '/') {
        return false;
    }
    if (path.size() == 1) {
        return true;
    }
    if (path.back() == '/') {
        return false;
    }
    // Every separator is followed by a component that is neither empty, "." nor "..".
    const std::size_t last = path.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        if (path[i] != '/') {
            continue;
        }
        const char next = path[i + 1];
        if (next == '/') {
            return false;
        }
        if (next == '.') {
            const char after = i + 2 <= last ? path[i + 2] : '/';
            if (after == '/' || (after == '.' && (i + 3 > last || path[i + 3] == '/'))) {
                return false;
            }
        }
    }
    return true;
}

std::string_view standardizedView(std::string_view path, std::string& storage)
{
    if (isStandardized(path)) {
        return path;
    }
    storage = PathText::standardized(path);
    return storage;
}

std::string_view keyOfStandardized(std::string_view path)
{
    if (path.size() < 13 || path[1] != 'p') {
        return path;
    }
    for (const auto prefix : {"/private/var/"sv, "/private/tmp/"sv, "/private/etc/"sv}) {
        if (path.starts_with(prefix)) {
            return path.substr("/private"sv.size());
        }
    }
    return path;
}

// The folder path of a user's Documents, Desktop or Downloads that `itemKey` lies in, or empty.
std::string_view personalFolderOf(std::string_view itemKey)
{
    Components components(itemKey);
    std::string_view component;
    while (components.next(component)) {
        if (component == "Users") {
            if (components.next(component) && components.next(component) &&
                personalFolderNames().contains(LowerComponent(component, components.ascii()).text())) {
                return itemKey.substr(0, components.end());
            }
            return {};
        }
    }
    return {};
}

bool isPersonalData(std::string_view standardPath)
{
    Components components(standardPath);
    // Position after the first "users" component: 1 is the user name, 2 and on the user-library sequence.
    int belowUsers = -1;
    bool inLibrary = false;
    bool inApplicationSupport = false;
    std::string_view component;
    while (components.next(component)) {
        const LowerComponent lower(component, components.ascii());
        if (isBlockedComponent(lower.text(), components.hasDot())) {
            return true;
        }
        if (belowUsers < 0) {
            if (equalsLower(lower.text(), "users")) {
                belowUsers = 0;
            }
            continue;
        }
        ++belowUsers;
        if (belowUsers == 2) {
            inLibrary = equalsLower(lower.text(), "library");
        } else if (belowUsers == 3 && inLibrary) {
            if (equalsLower(lower.text(), "developer")) {
                return true;
            }
            inApplicationSupport = equalsLower(lower.text(), "application support");
        } else if (belowUsers == 4 && inApplicationSupport && equalsLower(lower.text(), "mobilesync")) {
            return true;
        }
    }
    return false;
}

// The keys of the excluded paths this thread matched against last. A walk asks millions of times with one
// list, so the keys are worked out once; comparing the list with the remembered one keeps the result exact
// when a caller changes or replaces its policy.
const std::vector<std::string>& excludedKeys(const std::vector<std::string>& excludedPaths)
{
    struct Remembered {
        std::vector<std::string> paths;
        std::vector<std::string> keys;
    };
    thread_local Remembered remembered;
    if (remembered.paths != excludedPaths) {
        remembered.paths = excludedPaths;
        remembered.keys.clear();
        for (const auto& path : excludedPaths) {
            remembered.keys.push_back(ScanPolicy::pathKey(path));
        }
    }
    return remembered.keys;
}

} // namespace

std::string ScanPolicy::pathKey(std::string_view path)
{
    std::string storage;
    return std::string(keyOfStandardized(standardizedView(path, storage)));
}

std::string_view ScanPolicy::insideVolume(std::string_view path) const
{
    if (volume.empty() || volume == "/" || !PathText::isAtOrBelow(path, volume)) {
        return path;
    }
    return path.size() == volume.size() ? std::string_view("/") : path.substr(volume.size());
}

bool ScanPolicy::excludesPersonalData(std::string_view path) const
{
    if (!skipPersonalData) {
        return false;
    }
    std::string storage;
    return isPersonalData(standardizedView(insideVolume(path), storage));
}

bool ScanPolicy::excludes(std::string_view itemPath, std::string_view rootPath) const
{
    if (!skipPersonalData && excludedPaths.empty()) {
        return false;
    }
    std::string itemStorage;
    const std::string_view item = standardizedView(insideVolume(itemPath), itemStorage);
    if (skipPersonalData && isPersonalData(item)) {
        return true;
    }
    std::string rootStorage;
    const std::string_view itemKey = keyOfStandardized(item);
    const std::string_view rootKey = keyOfStandardized(standardizedView(insideVolume(rootPath), rootStorage));
    if (skipPersonalData) {
        const std::string_view personalFolder = personalFolderOf(itemKey);
        if (!personalFolder.empty() && !PathText::isAtOrBelow(rootKey, personalFolder)) {
            return true;
        }
    }
    if (excludedPaths.empty()) {
        return false;
    }
    for (const auto& excludedKey : excludedKeys(excludedPaths)) {
        if (PathText::isAtOrBelow(itemKey, excludedKey) && !PathText::isAtOrBelow(rootKey, excludedKey)) {
            return true;
        }
    }
    return false;
}
