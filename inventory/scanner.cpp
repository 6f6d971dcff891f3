// Scanner::scan: the walk over all roots, from the first root to the sorted report.
#include "inventory/scanner.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>

#include "core/path_text.h"
#include "inventory/bundle_reader.h"
#include "inventory/directory_walker.h"
#include "inventory/file_descriptor.h"
#include "inventory/file_status.h"
#include "inventory/scan_session.h"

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

// `path` is `folder` or lies below it.
bool isAtOrBelow(std::string_view path, std::string_view folder)
{
    if (folder == "/") {
        return true;
    }
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// Two roots that are the same folder, or one inside the other, can meet the same entry.
bool rootsOverlap(const std::vector<std::string>& resolvedRoots)
{
    for (std::size_t i = 0; i < resolvedRoots.size(); ++i) {
        for (std::size_t j = 0; j < resolvedRoots.size(); ++j) {
            if (i != j && isAtOrBelow(resolvedRoots[i], resolvedRoots[j])) {
                return true;
            }
        }
    }
    return false;
}

// Walks one root; false when the scan was cancelled on the way.
bool walkRoot(ScanSession& session, const std::string& root, const std::string& resolvedRoot)
{
    int error = 0;
    const FileDescriptor folder = FileDescriptor::openPath(root.c_str(), FileDescriptor::Kind::folder, error);
    if (!folder.valid()) {
        // A root that is not a folder is walked as empty.
        if (error != ENOTDIR) {
            session.warnings.push_back("Nicht lesbar: " + root);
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
        folder.get(), root, session.policy.includeHidden,
        [&](const WalkItem& item) {
            if (!session.checkpoint()) {
                goOn = false;
                return WalkDecision::Stop;
            }
            if (session.policy.excludes(item.path, root)) {
                return WalkDecision::SkipChildren;
            }
            if (session.policy.skipSymbolicLinks && item.type == FileType::symbolicLink) {
                return WalkDecision::SkipChildren;
            }
            ++session.snapshot.visitedItems;
            session.snapshot.appName = kSearchingAppName;
            session.snapshot.path = item.path;
            session.publish(false);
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
            BundleReader::inspect(session, {item.folderFd, item.name, isFolder, item.openFolder(), entryPath}, *found);
            return WalkDecision::SkipChildren;
        },
        [&](const std::string& path, int failure) { return session.reportUnreadable(path, failure); });
    if (!listed) {
        session.warnings.push_back("Nicht lesbar: " + root);
    }
    return goOn;
}

} // namespace

ScanReport scan(const std::vector<std::string>& roots, const ScanPolicy& policy, ScanControl& control,
                const ProgressObserver& onProgress)
{
    ScanSession session(policy, control, onProgress);
    std::vector<std::string> standardized;
    std::vector<std::string> resolved;
    for (const std::string& given : roots) {
        std::string root = PathText::standardized(given);
        if (!FileStatus::exists(root) || policy.excludesPersonalData(root)) {
            continue;
        }
        resolved.push_back(resolvedPath(root));
        standardized.push_back(std::move(root));
    }
    if (rootsOverlap(resolved)) {
        session.rememberInspectedPaths();
    }
    for (std::size_t i = 0; i < standardized.size(); ++i) {
        const std::string& root = standardized[i];
        if (!session.checkpoint()) {
            break;
        }
        session.snapshot.appName = kSearchingAppName;
        session.snapshot.path = root;
        session.publish(true);
        if (const auto found = kind(root, std::nullopt)) {
            BundleReader::inspect(session, {AT_FDCWD, root, std::nullopt, -1, resolved[i]}, *found);
            continue;
        }
        if (!walkRoot(session, root, resolved[i])) {
            break;
        }
    }
    session.finishNotices();
    session.publish(true);
    return ScanReport{session.takeSortedResults(), std::move(session.warnings), control.isCancelled()};
}

ScanReport scan(const std::vector<std::string>& roots, const ScanPolicy& policy)
{
    ScanControl control;
    return scan(roots, policy, control, {});
}

} // namespace Scanner
