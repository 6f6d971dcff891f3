#include "inventory/result_list.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr std::size_t kChunkSize = 1024;

struct Entry {
    AppResult record;
    std::string sortKey;
};

struct Chunk {
    std::unique_ptr<Entry[]> entries = std::make_unique<Entry[]>(kChunkSize);
    // Written by the scan thread before any snapshot that reaches into this chunk is handed over.
    std::unique_ptr<Chunk> next;
};

} // namespace

// Append-only: entries below a published count are never written again, so views read them without a lock.
struct ResultCollector::Store {
    std::unique_ptr<Chunk> head = std::make_unique<Chunk>();
    Chunk* tail = head.get();

    ~Store()
    {
        // Iteratively, so a long chain of chunks cannot exhaust the stack.
        for (auto chunk = std::move(head); chunk;) {
            chunk = std::move(chunk->next);
        }
    }
};

struct ResultList::View {
    std::shared_ptr<const ResultCollector::Store> store;
    std::size_t count = 0;
    mutable std::once_flag sortedOnce;
    mutable std::vector<const Entry*> sorted;

    const std::vector<const Entry*>& order() const
    {
        std::call_once(sortedOnce, [this] {
            sorted.reserve(count);
            // A chunk's `next` is only read when this view needs entries beyond it: for the last chunk the
            // scan thread may be linking a new one at this very moment.
            const Chunk* chunk = store ? store->head.get() : nullptr;
            while (chunk != nullptr) {
                for (std::size_t i = 0; i < kChunkSize && sorted.size() < count; ++i) {
                    sorted.push_back(&chunk->entries[i]);
                }
                chunk = sorted.size() < count ? chunk->next.get() : nullptr;
            }
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const Entry* a, const Entry* b) { return a->sortKey < b->sortKey; });
        });
        return sorted;
    }
};

ResultList::ResultList() : m_view(std::make_shared<const View>())
{
}

ResultList::ResultList(std::shared_ptr<const View> view) : m_view(std::move(view))
{
}

std::size_t ResultList::size() const
{
    return m_view->count;
}

const AppResult& ResultList::operator[](std::size_t index) const
{
    return m_view->order().at(index)->record;
}

std::vector<AppResult> ResultList::toVector() const
{
    std::vector<AppResult> records;
    records.reserve(size());
    for (const Entry* entry : m_view->order()) {
        records.push_back(entry->record);
    }
    return records;
}

bool ResultList::operator==(const ResultList& other) const
{
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}

ResultCollector::ResultCollector() : m_store(std::make_shared<Store>())
{
}

ResultCollector::~ResultCollector() = default;

void ResultCollector::append(AppResult record)
{
    const std::size_t slot = m_count % kChunkSize;
    if (slot == 0 && m_count > 0) {
        m_store->tail->next = std::make_unique<Chunk>();
        m_store->tail = m_store->tail->next.get();
    }
    Entry& entry = m_store->tail->entries[slot];
    entry.sortKey = m_order.sortKey(record.name);
    entry.record = std::move(record);
    ++m_count;
}

ResultList ResultCollector::list() const
{
    auto view = std::make_shared<ResultList::View>();
    view->store = m_store;
    view->count = m_count;
    return ResultList(std::move(view));
}

std::vector<AppResult> ResultCollector::sorted() const
{
    return list().toVector();
}
