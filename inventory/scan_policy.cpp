#include "inventory/scan_policy.h"

#include <array>
#include <unordered_set>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "core/path_text.h"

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

using NameSet = std::unordered_set<std::string_view, FoldedHash, FoldedEqual>;

// Function-local so that a policy check from another file's static initialiser never meets an unbuilt table.
const NameSet& blockedFolderNames()
{
    static const NameSet names{
        "pictures",      "photos",       "fotos",        "bilder",      "cloudstorage", "mobile documents",
        "clouddocs",     "dropbox",      "google drive", "googledrive", "icloud drive", "icloud",
        "nextcloud",     "pcloud drive", "caches",       "cache",       "logs",         "deriveddata",
        "coresimulator", ".build",       "node_modules", ".git",        ".svn",         ".hg",
        ".trash",        ".trashes",     ".cache",       ".npm",        ".gradle",
    };
    return names;
}

const NameSet& blockedPackageExtensions()
{
    static const NameSet names{"photoslibrary", "photolibrary", "aplibrary", "lrlibrary", "lrdata",     "musiclibrary",
                               "imovielibrary", "xcarchive",    "dsym",      "xcodeproj", "xcworkspace"};
    return names;
}

const NameSet& personalFolderNames()
{
    static const NameSet names{"documents", "desktop", "downloads"};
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
    explicit LowerComponent(std::string_view component) : m_text(component)
    {
        for (const char c : component) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                icu::UnicodeString::fromUTF8(icu::StringPiece(component.data(), std::int32_t(component.size())))
                    .toLower(icu::Locale::getRoot())
                    .toUTF8String(m_lowered);
                m_text = m_lowered;
                break;
            }
        }
    }
    LowerComponent(const LowerComponent&) = delete; // m_text may point into m_lowered
    LowerComponent& operator=(const LowerComponent&) = delete;

    [[nodiscard]] std::string_view text() const { return m_text; }

private:
    std::string m_lowered;
    std::string_view m_text;
};

bool isBlockedComponent(std::string_view lower)
{
    if (blockedFolderNames().contains(lower) || equalsLower(lower, "onedrive")) {
        return true;
    }
    for (const auto prefix : kCloudFolderPrefixes) {
        if (startsWithLower(lower, prefix)) {
            return true;
        }
    }
    if (lower.find('.') == std::string_view::npos) {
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

// The components of a standardised absolute path after its leading "/", without copying them.
class Components {
public:
    explicit Components(std::string_view path) : m_path(path) {}

    bool next(std::string_view& component)
    {
        if (m_at >= m_path.size()) {
            return false;
        }
        const std::size_t end = std::min(m_path.find('/', m_at), m_path.size());
        component = m_path.substr(m_at, end - m_at);
        m_end = end;
        m_at = end + 1;
        return true;
    }

    // Where the component last returned ends: the path up to here names that component's location.
    [[nodiscard]] std::size_t end() const { return m_end; }

private:
    std::string_view m_path;
    std::size_t m_at = 1;
    std::size_t m_end = 0;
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
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '/') {
            continue;
        }
        const std::string_view next = path.substr(i + 1);
        if (next.front() == '/' || next == "." || next.starts_with("./") || next == ".." || next.starts_with("../")) {
            return false;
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
    for (const auto prefix : {"/private/var/"sv, "/private/tmp/"sv, "/private/etc/"sv}) {
        if (path.starts_with(prefix)) {
            return path.substr("/private"sv.size());
        }
    }
    return path;
}

// `path` is `folder` or lies below it. A folder of "/" holds every absolute path.
bool isAtOrBelow(std::string_view path, std::string_view folder)
{
    return path.starts_with(folder) &&
           (path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/');
}

// The folder path of a user's Documents, Desktop or Downloads that `itemKey` lies in, or empty.
std::string_view personalFolderOf(std::string_view itemKey)
{
    Components components(itemKey);
    std::string_view component;
    while (components.next(component)) {
        if (component == "Users") {
            if (components.next(component) && components.next(component) &&
                personalFolderNames().contains(LowerComponent(component).text())) {
                return itemKey.substr(0, components.end());
            }
            return {};
        }
    }
    return {};
}

} // namespace

std::string ScanPolicy::pathKey(std::string_view path)
{
    std::string storage;
    return std::string(keyOfStandardized(standardizedView(path, storage)));
}

bool ScanPolicy::excludesPersonalData(std::string_view path) const
{
    if (!skipPersonalData) {
        return false;
    }
    std::string storage;
    Components components(standardizedView(path, storage));
    // Position after the first "users" component: 1 is the user name, 2 and on the user-library sequence.
    int belowUsers = -1;
    bool inLibrary = false;
    bool inApplicationSupport = false;
    std::string_view component;
    while (components.next(component)) {
        const LowerComponent lower(component);
        if (isBlockedComponent(lower.text())) {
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

bool ScanPolicy::excludes(std::string_view itemPath, std::string_view rootPath) const
{
    if (excludesPersonalData(itemPath)) {
        return true;
    }
    if (!skipPersonalData && excludedPaths.empty()) {
        return false;
    }
    std::string itemStorage;
    std::string rootStorage;
    const std::string_view itemKey = keyOfStandardized(standardizedView(itemPath, itemStorage));
    const std::string_view rootKey = keyOfStandardized(standardizedView(rootPath, rootStorage));
    if (skipPersonalData) {
        const std::string_view personalFolder = personalFolderOf(itemKey);
        if (!personalFolder.empty() && !isAtOrBelow(rootKey, personalFolder)) {
            return true;
        }
    }
    for (const auto& excluded : excludedPaths) {
        std::string storage;
        const std::string_view excludedKey = keyOfStandardized(standardizedView(excluded, storage));
        if (isAtOrBelow(itemKey, excludedKey) && !isAtOrBelow(rootKey, excludedKey)) {
            return true;
        }
    }
    return false;
}
