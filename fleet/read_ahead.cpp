#include "fleet/read_ahead.h"

#include <algorithm>
#include <utility>

namespace {

// Records to a batch, and batches queued at most: one hand-over per batch rather than per record keeps the two
// threads from waking each other for every record, and a queue of a thousand records or so lets the reading
// get through the next reports while the owner finishes the one before.
constexpr std::size_t kBatchRecords = 64;
constexpr std::size_t kQueuedBatches = 16;

// Ends a reading from inside the reader's hand-over once the owner takes no more of its records.
struct Abandoned {};

} // namespace

ReadAhead::ReadAhead() : m_thread([this] { work(); }) {}

ReadAhead::~ReadAhead()
{
    stop();
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ReadAhead::start(std::istream& in)
{
    {
        const std::lock_guard lock(m_mutex);
        m_reports.push_back({.in = &in});
        m_abandoned = false;
    }
    m_changed.notify_all();
}

void ReadAhead::work()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        const auto waiting = [&] {
            return std::find_if(m_reports.begin(), m_reports.end(), [](const Report& report) { return !report.started; });
        };
        m_changed.wait(lock, [&] { return m_closing || (!m_abandoned && waiting() != m_reports.end()); });
        if (m_closing) {
            return;
        }
        // The owner takes only the first report out of the queue, and only once its reading ended: this one
        // stays where it is until then.
        Report& report = *waiting();
        report.started = true;
        m_reading = true;
        lock.unlock();
        readOne(report);
        lock.lock();
    }
}

void ReadAhead::readOne(Report& report)
{
    std::vector<AppResult> batch;
    batch.reserve(kBatchRecords);
    std::optional<std::variant<ReadReport, std::string>> result;
    std::exception_ptr failure;
    try {
        result = ReportReader::read(*report.in, [&](AppResult&& app) {
            batch.push_back(std::move(app));
            if (batch.size() == kBatchRecords) {
                hand(report, batch);
            }
        });
        if (!batch.empty()) {
            hand(report, batch);
        }
    } catch (const Abandoned&) {
        result.reset();
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard lock(m_mutex);
        report.result = std::move(result);
        report.failure = failure;
        report.ended = true;
        m_reading = false;
    }
    m_changed.notify_all();
}

void ReadAhead::hand(Report& report, std::vector<AppResult>& batch)
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_abandoned || m_batches < kQueuedBatches; });
        if (m_abandoned) {
            throw Abandoned{};
        }
        report.batches.push_back(std::exchange(batch, {}));
        ++m_batches;
        if (!m_spent.empty()) {
            batch = std::move(m_spent.back());
            m_spent.pop_back();
        }
    }
    m_changed.notify_all();
    // The records' memory goes back where it came from: freed by the thread that took it, it would pass
    // between the allocator's arenas of the two threads.
    batch.clear();
    batch.reserve(kBatchRecords);
}

bool ReadAhead::next(std::vector<AppResult>& batch)
{
    {
        std::unique_lock lock(m_mutex);
        if (!batch.empty()) {
            m_spent.push_back(std::exchange(batch, {}));
        }
        Report& first = m_reports.front();
        m_changed.wait(lock, [&] { return !first.batches.empty() || first.ended; });
        if (first.batches.empty()) {
            return false;
        }
        batch = std::move(first.batches.front());
        first.batches.pop_front();
        --m_batches;
    }
    m_changed.notify_all();
    return true;
}

std::variant<ReadReport, std::string> ReadAhead::result()
{
    std::unique_lock lock(m_mutex);
    Report& first = m_reports.front();
    m_changed.wait(lock, [&] { return first.ended; });
    m_batches -= first.batches.size();
    const std::exception_ptr failure = first.failure;
    std::optional<std::variant<ReadReport, std::string>> result = std::move(first.result);
    m_reports.pop_front();
    lock.unlock();
    m_changed.notify_all();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return std::move(*result);
}

void ReadAhead::stop()
{
    std::unique_lock lock(m_mutex);
    m_abandoned = true;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return !m_reading; });
    m_reports.clear();
    m_batches = 0;
}
