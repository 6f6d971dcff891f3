#include "inventory/result_list.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include <mutex>
#include <numeric>
#include <sys/mman.h>

namespace {

constexpr std::size_t kChunkSize = 1024;

struct Entry {
    AppResult record;
    std::string sortKey;
};

// Each chunk is a mapping of its own rather than heap memory: when the final report moves the records out,
// every emptied chunk goes back to the system at once, so the report never holds the records twice, whatever
// the allocator would have kept.
struct Chunk {
    static constexpr std::size_t kBytes = kChunkSize * sizeof(Entry);

    Chunk()
    {
        void* mapped = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            throw std::bad_alloc();
        }
        entries = static_cast<Entry*>(mapped);
        std::uninitialized_default_construct_n(entries, kChunkSize);
    }
    ~Chunk()
    {
        std::destroy_n(entries, kChunkSize);
        ::munmap(entries, kBytes);
    }
    Chunk(const Chunk&) = delete; // owns its mapping
    Chunk& operator=(const Chunk&) = delete;

    Entry* entries = nullptr;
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

void ResultList::copyFinished(std::size_t from, std::vector<AppResult>& records,
                              std::vector<std::string>& sortKeys) const
{
    const std::size_t count = m_view->count;
    const Chunk* chunk = m_view->store && count > from ? m_view->store->head.get() : nullptr;
    // As in the name order: a chunk's `next` is only read when this view reaches beyond it.
    for (std::size_t first = 0; chunk != nullptr; first += kChunkSize) {
        for (std::size_t i = std::max(from, first); i < std::min(count, first + kChunkSize); ++i) {
            records.push_back(chunk->entries[i - first].record);
            sortKeys.push_back(chunk->entries[i - first].sortKey);
        }
        chunk = first + kChunkSize < count ? chunk->next.get() : nullptr;
    }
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

std::vector<AppResult> ResultCollector::takeSorted()
{
    if (m_store.use_count() > 1) {
        std::vector<AppResult> copied = sorted();
        m_store = std::make_shared<Store>();
        m_count = 0;
        return copied;
    }
    // Out of the chunks in the order they were filled, each chunk freed as soon as it is empty ...
    std::vector<AppResult> records;
    std::vector<std::string> keys;
    records.reserve(m_count);
    keys.reserve(m_count);
    std::unique_ptr<Chunk> chunk = std::move(m_store->head);
    while (chunk && records.size() < m_count) {
        for (std::size_t i = 0; i < kChunkSize && records.size() < m_count; ++i) {
            records.push_back(std::move(chunk->entries[i].record));
            keys.push_back(std::move(chunk->entries[i].sortKey));
        }
        chunk = std::move(chunk->next);
    }
    m_store = std::make_shared<Store>();
    m_count = 0;
    // ... then into name order in place, following each cycle of the permutation.
    std::vector<std::uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    keys = {};
    for (std::uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) {
            continue;
        }
        AppResult held = std::move(records[start]);
        std::uint32_t at = start;
        for (;;) {
            const std::uint32_t from = order[at];
            order[at] = at;
            if (from == start) {
                records[at] = std::move(held);
                break;
            }
            records[at] = std::move(records[from]);
            at = from;
        }
    }
    return records;
}
