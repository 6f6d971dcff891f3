// Scanner: the walk over all roots, from the first root to the sorted report, and the entry kinds, names and
// manifests it tells entries by.
#include "inventory/scanner.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>

#include "core/path_text.h"
#include "core/text_case.h"
#include "core/white_space.h"
#include "inventory/bounded_file.h"
#include "inventory/browser_manifest.h"
#include "inventory/bundle_reader.h"
#include "inventory/directory_walker.h"
#include "inventory/file_descriptor.h"
#include "inventory/file_status.h"
#include "inventory/scan_working_state.h"

namespace Scanner {
namespace {

// The path with every symbolic link resolved and standardised; the standardised text when it cannot be
// resolved (gone meanwhile, or longer than the system resolves).
std::string resolvedPath(const std::string& path)
{
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        std::string out(resolved);
        std::free(resolved);
        return out;
    }
    return PathText::standardized(path);
}

// Two roots that are the same folder, or one inside the other, can meet the same entry.
bool rootsOverlap(const std::vector<std::string>& resolvedRoots)
{
    for (std::size_t i = 0; i < resolvedRoots.size(); ++i) {
        for (std::size_t j = 0; j < resolvedRoots.size(); ++j) {
            if (i != j && PathText::isAtOrBelow(resolvedRoots[i], resolvedRoots[j])) {
                return true;
            }
        }
    }
    return false;
}

struct ExtensionKind {
    std::string_view extension;
    EntryKind kind;
};

constexpr ExtensionKind kExtensions[] = {
    {"app", EntryKind::application},
    {"component", EntryKind::audioUnit},
    {"vst", EntryKind::vst},
    {"vst3", EntryKind::vst3},
    {"aaxplugin", EntryKind::aax},
    {"ofx", EntryKind::ofx},
    {"appex", EntryKind::appExtension},
    {"systemextension", EntryKind::systemExtension},
    {"dext", EntryKind::driver},
    {"kext", EntryKind::kernelExtension},
    {"qlgenerator", EntryKind::quickLook},
    {"mdimporter", EntryKind::spotlight},
    {"prefpane", EntryKind::preferencePane},
    {"osax", EntryKind::scriptingAddition},
    {"saver", EntryKind::screenSaver},
    {"bundle", EntryKind::plugin},
    {"plugin", EntryKind::plugin},
    {"xpi", EntryKind::browser},
    {"crx", EntryKind::browser},
    {"safariextz", EntryKind::browser},
    {"dylib", EntryKind::nativeLibrary},
    {"so", EntryKind::nativeLibrary},
    {"node", EntryKind::nativeLibrary},
};

// A manifest larger than this is read truncated, fails to parse, and counts as no manifest.
constexpr std::size_t kManifestLimit = 1'048'576;

// Walks one root; false when the scan was cancelled on the way.
// Roots inside a mounted system are opened beneath the volume's folder, without a link on the way: a link in a
// volume means something on that system, not on this one. Other roots are opened with their links followed.
class RootOpener {
public:
    explicit RootOpener(const std::string& volume) : m_volume(volume)
    {
        int error = 0;
        if (!volume.empty()) {
            m_volumeFolder = FileDescriptor::openPath(volume.c_str(), FileDescriptor::Kind::folder, error);
        }
    }

    [[nodiscard]] bool insideVolume(const std::string& root) const
    {
        return !m_volume.empty() && PathText::isAtOrBelow(root, m_volume);
    }

    FileDescriptor open(const std::string& root, int& error) const
    {
        if (!insideVolume(root)) {
            return FileDescriptor::openPath(root.c_str(), FileDescriptor::Kind::folder, error);
        }
        if (!m_volumeFolder.valid()) {
            error = ENOENT;
            return {};
        }
        return FileDescriptor::openBeneath(m_volumeFolder.get(), std::string_view(root).substr(m_volume.size()),
                                           FileDescriptor::Kind::folder, error);
    }

    // Whether the root is there to scan: inside a volume, only a folder reached without a link is.
    [[nodiscard]] bool exists(const std::string& root) const
    {
        if (!insideVolume(root)) {
            return FileStatus::exists(root);
        }
        int error = 0;
        return open(root, error).valid() || (error != ENOENT && error != ELOOP && error != ENOTDIR);
    }

private:
    std::string m_volume;
    FileDescriptor m_volumeFolder;
};

bool walkRoot(ScanWorkingState& state, const RootOpener& opener, const std::string& root,
              const std::string& resolvedRoot)
{
    int error = 0;
    const FileDescriptor folder = opener.open(root, error);
    if (!folder.valid()) {
        // A root that is not a folder is walked as empty.
        if (error != ENOTDIR) {
            state.reportUnreadableRoot(root);
        }
        return true;
    }
    // Nothing below a root is reached through a link, so an entry's resolved path is the resolved root's
    // followed by the entry's place below the root: one resolution per root, none per entry.
    std::string entryPath = resolvedRoot;
    if (!entryPath.ends_with('/')) {
        entryPath += '/';
    }
    const std::size_t resolvedLength = entryPath.size();
    bool goOn = true;
    const bool listed = DirectoryWalker::walk(
        folder.get(), root, state.policy().includeHidden,
        [&](const WalkItem& item) {
            if (!state.checkpoint()) {
                goOn = false;
                return WalkDecision::Stop;
            }
            if (state.policy().excludes(item.path, root)) {
                return WalkDecision::SkipChildren;
            }
            if (state.policy().skipSymbolicLinks && item.type == FileType::symbolicLink) {
                return WalkDecision::SkipChildren;
            }
            state.visitItem(item.path);
            const bool isFolder = item.type == FileType::directory;
            if (!isFolder && item.type != FileType::regular) {
                return WalkDecision::Continue;
            }
            auto found = kindByName(item.name);
            if (!found && isFolder && item.openFolder() >= 0 && isBrowserExtension(item.openFolder())) {
                found = EntryKind::browser;
            }
            if (!found) {
                return WalkDecision::Continue;
            }
            entryPath.resize(resolvedLength);
            entryPath += item.relative;
            BundleReader::inspect(state, {item.folderFd, item.name, isFolder, item.openFolder(), entryPath}, *found);
            return WalkDecision::SkipChildren;
        },
        [&](const std::string& path, int failure) { return state.reportUnreadable(path, failure); });
    if (!listed) {
        state.reportUnreadableRoot(root);
    }
    return goOn;
}

} // namespace

std::optional<EntryKind> kindByName(std::string_view name)
{
    const std::string extension = TextCase::lower(PathText::extension(name));
    for (const auto& row : kExtensions) {
        if (row.extension == extension) {
            if (row.kind == EntryKind::plugin &&
                TextCase::lower(PathText::lastComponent(name)).ends_with(".ofx.bundle")) {
                return EntryKind::ofx;
            }
            return row.kind;
        }
    }
    return std::nullopt;
}

bool isBrowserExtension(int folderFd)
{
    const auto found = manifest(folderFd);
    return found && found->contains("manifest_version");
}

std::optional<EntryKind> kind(const std::string& path, std::optional<bool> isDirectory)
{
    if (const auto byName = kindByName(path)) {
        return byName;
    }
    if (!isDirectory) {
        isDirectory = FileStatus::isDirectory(path);
    }
    if (!isDirectory.value_or(false)) {
        return std::nullopt;
    }
    const auto found = manifest(path);
    if (found && found->contains("manifest_version")) {
        return EntryKind::browser;
    }
    return std::nullopt;
}

std::optional<nlohmann::json> manifest(const std::string& folder)
{
    int error = 0;
    const FileDescriptor opened = FileDescriptor::openPath(folder.c_str(), FileDescriptor::Kind::folder, error);
    return opened.valid() ? manifest(opened.get()) : std::nullopt;
}

std::optional<nlohmann::json> manifest(int folderFd)
{
    int error = 0;
    const FileDescriptor file =
        FileDescriptor::openBeneath(folderFd, "manifest.json", FileDescriptor::Kind::file, error);
    const auto bytes = file.valid() ? BoundedFile::read(file.get(), kManifestLimit) : std::nullopt;
    if (!bytes) {
        return std::nullopt;
    }
    return BrowserManifest::parse(*bytes);
}

std::string displayName(const std::vector<std::optional<std::string>>& candidates, std::string_view fallback)
{
    for (const auto& candidate : candidates) {
        if (!candidate) {
            continue;
        }
        std::string_view name = WhiteSpace::trimmed(*candidate);
        while (!name.empty() && name.front() == '"') {
            name.remove_prefix(1);
        }
        while (!name.empty() && name.back() == '"') {
            name.remove_suffix(1);
        }
        // Unexpanded build variables and untranslated message keys are not names.
        if (!name.empty() && name.find("$(") == std::string_view::npos && name.find("${") == std::string_view::npos &&
            !name.starts_with("__MSG_")) {
            return std::string(name);
        }
    }
    return std::string(fallback);
}

ScanReport scan(const std::vector<std::string>& roots, const ScanPolicy& policy, ScanControl& control,
                const ProgressObserver& onProgress)
{
    ScanWorkingState state(policy, control, onProgress);
    const RootOpener opener(policy.volume);
    std::vector<std::string> standardized;
    std::vector<std::string> resolved;
    for (const std::string& given : roots) {
        std::string root = PathText::standardized(given);
        if (!opener.exists(root) || policy.excludesPersonalData(root)) {
            continue;
        }
        resolved.push_back(resolvedPath(root));
        standardized.push_back(std::move(root));
    }
    if (rootsOverlap(resolved)) {
        state.rememberInspectedPaths();
    }
    for (std::size_t i = 0; i < standardized.size(); ++i) {
        const std::string& root = standardized[i];
        if (!state.checkpoint()) {
            break;
        }
        state.startRoot(root);
        if (const auto found = opener.insideVolume(root) ? std::nullopt : kind(root, std::nullopt)) {
            BundleReader::inspect(state, {AT_FDCWD, root, std::nullopt, -1, resolved[i]}, *found);
            continue;
        }
        if (!walkRoot(state, opener, root, resolved[i])) {
            break;
        }
    }
    return state.finish();
}

ScanReport scan(const std::vector<std::string>& roots, const ScanPolicy& policy)
{
    ScanControl control;
    return scan(roots, policy, control, {});
}

} // namespace Scanner
