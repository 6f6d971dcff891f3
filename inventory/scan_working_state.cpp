#include "inventory/scan_working_state.h"

#include "core/system_error_text.h"

namespace {

constexpr auto kPublishInterval = std::chrono::milliseconds(150);
constexpr std::size_t kMaxListedNotices = 250;

} // namespace

ScanWorkingState::ScanWorkingState(const ScanPolicy& policy, ScanControl& control, const ProgressObserver& observer)
    : m_policy(policy), m_control(control), m_observer(observer), m_lastPublication(std::chrono::steady_clock::now())
{
}

void ScanWorkingState::publish(bool force)
{
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastPublication < kPublishInterval) {
        return;
    }
    if (m_snapshot.completedResults.size() != m_results.size()) {
        m_snapshot.completedResults = m_results.list();
    }
    if (m_observer) {
        m_observer(m_snapshot);
    }
    m_lastPublication = now;
}

bool ScanWorkingState::checkpoint()
{
    const bool goOn = m_control.checkpoint([this] {
        m_snapshot.isPaused = true;
        publish(true);
    });
    if (m_snapshot.isPaused) {
        m_snapshot.isPaused = false;
        publish(true);
    }
    return goOn;
}

void ScanWorkingState::startRoot(const std::string& root)
{
    m_snapshot.appName = kSearchingAppName;
    m_snapshot.path = root;
    publish(true);
}

void ScanWorkingState::visitItem(const std::string& path)
{
    ++m_snapshot.visitedItems;
    m_snapshot.appName = kSearchingAppName;
    m_snapshot.path = path;
    publish(false);
}

void ScanWorkingState::showEntry(const std::string& name, const std::string& path)
{
    m_snapshot.appName = name;
    m_snapshot.path = path;
    publish(!m_policy.throttleProgress);
}

void ScanWorkingState::checkFile(const std::string& path)
{
    m_snapshot.path = path;
    publish(false);
    ++m_snapshot.checkedFiles;
}

void ScanWorkingState::addRecord(AppResult record)
{
    std::string path = record.path;
    m_results.append(std::move(record));
    m_snapshot.completedApps = std::int64_t(m_results.size());
    m_snapshot.path = std::move(path);
    publish(!m_policy.throttleProgress);
}

bool ScanWorkingState::reportUnreadable(const std::string& path, int error)
{
    if (m_reportedPaths.insert(path).second) {
        if (m_warnings.size() >= kMaxListedNotices) {
            ++m_overflowCount;
        } else {
            m_warnings.push_back(path + ": " + SystemErrorText::describe(error));
        }
    }
    return !m_control.isCancelled();
}

void ScanWorkingState::reportUnreadableRoot(const std::string& root)
{
    m_warnings.push_back("Nicht lesbar: " + root);
}

bool ScanWorkingState::firstInspection(const std::string& path)
{
    return !m_rememberInspected || m_inspectedPaths.insert(path).second;
}

ScanReport ScanWorkingState::finish()
{
    if (m_overflowCount > 0) {
        m_warnings.push_back("Weitere " + std::to_string(m_overflowCount) +
                             " nicht zugängliche Pfade. Die Suche ist in diesen Bereichen unvollständig.");
    }
    publish(true);
    // The snapshot lets go of the records first, so they can be moved into the report rather than copied.
    m_snapshot.completedResults = ResultList();
    return ScanReport{m_results.takeSorted(), std::move(m_warnings), m_control.isCancelled()};
}
