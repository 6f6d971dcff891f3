#include "inventory/scan_session.h"

#include "core/system_error_text.h"

namespace {

constexpr auto kPublishInterval = std::chrono::milliseconds(150);
constexpr std::size_t kMaxListedNotices = 250;

} // namespace

ScanSession::ScanSession(const ScanPolicy& policy, ScanControl& control, const ProgressObserver& observer)
    : policy(policy), control(control), m_observer(observer), m_lastPublication(std::chrono::steady_clock::now())
{
}

void ScanSession::publish(bool force)
{
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastPublication < kPublishInterval) {
        return;
    }
    if (snapshot.completedResults.size() != results.size()) {
        snapshot.completedResults = results.list();
    }
    if (m_observer) {
        m_observer(snapshot);
    }
    m_lastPublication = now;
}

bool ScanSession::checkpoint()
{
    const bool goOn = control.checkpoint([this] {
        snapshot.isPaused = true;
        publish(true);
    });
    if (snapshot.isPaused) {
        snapshot.isPaused = false;
        publish(true);
    }
    return goOn;
}

bool ScanSession::reportUnreadable(const std::string& path, int error)
{
    if (m_reportedPaths.insert(path).second) {
        if (warnings.size() >= kMaxListedNotices) {
            ++m_overflowCount;
        } else {
            warnings.push_back(path + ": " + SystemErrorText::describe(error));
        }
    }
    return !control.isCancelled();
}

void ScanSession::finishNotices()
{
    if (m_overflowCount > 0) {
        warnings.push_back("Weitere " + std::to_string(m_overflowCount) +
                           " nicht zugängliche Pfade. Die Suche ist in diesen Bereichen unvollständig.");
    }
}

bool ScanSession::firstInspection(const std::string& path)
{
    return !m_rememberInspected || m_inspectedPaths.insert(path).second;
}

std::vector<AppResult> ScanSession::takeSortedResults()
{
    snapshot.completedResults = ResultList();
    return results.takeSorted();
}
