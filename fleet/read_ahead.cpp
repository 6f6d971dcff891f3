#include "fleet/read_ahead.h"

#include <cstddef>
#include <utility>

namespace {

// Records to a batch, and batches queued at most: one hand-over per batch rather than per record keeps the two
// threads from waking each other for every record, and a queue of a thousand records or so lets the reading
// get through most of a report while the owner finishes the one before.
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
        m_in = &in;
        m_ended = false;
        m_abandoned = false;
    }
    m_changed.notify_all();
}

void ReadAhead::work()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [&] { return m_closing || !m_ended; });
        if (m_closing) {
            return;
        }
        std::istream& in = *m_in;
        lock.unlock();
        readOne(in);
        lock.lock();
    }
}

void ReadAhead::readOne(std::istream& in)
{
    std::vector<AppResult> batch;
    batch.reserve(kBatchRecords);
    std::optional<std::variant<ReadReport, std::string>> result;
    std::exception_ptr failure;
    try {
        result = ReportReader::read(in, [&](AppResult&& app) {
            batch.push_back(std::move(app));
            if (batch.size() == kBatchRecords) {
                hand(batch);
            }
        });
        if (!batch.empty()) {
            hand(batch);
        }
    } catch (const Abandoned&) {
        result.reset();
    } catch (...) {
        failure = std::current_exception();
    }
    {
        const std::lock_guard lock(m_mutex);
        m_result = std::move(result);
        m_failure = failure;
        m_ended = true;
    }
    m_changed.notify_all();
}

void ReadAhead::hand(std::vector<AppResult>& batch)
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_abandoned || m_batches.size() < kQueuedBatches; });
        if (m_abandoned) {
            throw Abandoned{};
        }
        m_batches.push_back(std::exchange(batch, {}));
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
        m_changed.wait(lock, [&] { return !m_batches.empty() || m_ended; });
        if (m_batches.empty()) {
            return false;
        }
        batch = std::move(m_batches.front());
        m_batches.pop_front();
    }
    m_changed.notify_all();
    return true;
}

std::variant<ReadReport, std::string> ReadAhead::result()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_ended; });
    m_in = nullptr;
    m_batches.clear();
    if (const std::exception_ptr failure = std::exchange(m_failure, nullptr)) {
        std::rethrow_exception(failure);
    }
    return std::move(*std::exchange(m_result, std::nullopt));
}

void ReadAhead::stop()
{
    {
        std::unique_lock lock(m_mutex);
        m_abandoned = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_ended; });
        m_in = nullptr;
        m_batches.clear();
        m_result.reset();
        m_failure = nullptr;
    }
}
