// Scanner::scan: the walk over all roots, from the first root to the sorted report.
#include "inventory/scanner.h"

#include "core/path_text.h"
#include "inventory/bundle_reader.h"
#include "inventory/directory_walker.h"
#include "inventory/file_status.h"
#include "inventory/scan_session.h"

namespace Scanner {
namespace {

// Walks one root; false when the scan was cancelled on the way.
bool walkRoot(ScanSession& session, const std::string& root)
{
    bool goOn = true;
    const bool opened = DirectoryWalker::walk(
        root, session.policy.includeHidden,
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
            if (item.type != FileType::directory && item.type != FileType::regular) {
                return WalkDecision::Continue;
            }
            if (const auto found = kind(item.path, item.type == FileType::directory)) {
                BundleReader::inspect(session, item.path, *found);
                return WalkDecision::SkipChildren;
            }
            return WalkDecision::Continue;
        },
        [&](const std::string& path, int error) { return session.reportUnreadable(path, error); });
    if (!opened) {
        session.warnings.push_back("Nicht lesbar: " + root);
    }
    return goOn;
}

} // namespace

ScanReport scan(const std::vector<std::string>& roots, const ScanPolicy& policy, ScanControl& control,
                const ProgressObserver& onProgress)
{
    ScanSession session(policy, control, onProgress);
    for (const std::string& given : roots) {
        const std::string root = PathText::standardized(given);
        if (!FileStatus::exists(root) || policy.excludesPersonalData(root)) {
            continue;
        }
        if (!session.checkpoint()) {
            break;
        }
        session.snapshot.appName = kSearchingAppName;
        session.snapshot.path = root;
        session.publish(true);
        if (const auto found = kind(root, std::nullopt)) {
            BundleReader::inspect(session, root, *found);
            continue;
        }
        if (!walkRoot(session, root)) {
            break;
        }
    }
    session.finishNotices();
    session.publish(true);
    return ScanReport{session.results.sorted(), std::move(session.warnings), control.isCancelled()};
}

ScanReport scan(const std::vector<std::string>& roots, const ScanPolicy& policy)
{
    ScanControl control;
    return scan(roots, policy, control, {});
}

} // namespace Scanner
