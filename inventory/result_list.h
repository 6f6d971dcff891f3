// The records a running scan has finished, as cheap immutable snapshots in name order.
//
// A progress snapshot is published for every finished entry, and each one carries "all records so far, sorted".
// Copying and sorting thousands of records per snapshot would make a scan quadratic, so the scan appends records
// once to shared, append-only storage (`ResultCollector`, scan thread only) and each snapshot (`ResultList`) is a
// view of its first n records: creating one costs O(1); the name order is computed on first access, from sort
// keys computed once per record. A `ResultList` may be read from any thread once it has been handed over.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/file_name_order.h"
#include "inventory/app_result.h"

class ResultList {
public:
    ResultList();

    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] bool empty() const { return size() == 0; }
    // The i-th record in name order (file-browser order, stable in the order the records were finished).
    [[nodiscard]] const AppResult& operator[](std::size_t index) const;
    [[nodiscard]] std::vector<AppResult> toVector() const;
    // Copies the records from the `from`-th on, in the order they were finished, with their sort keys: for a
    // reader that holds the earlier ones in name order already and merges only what is new (the name order
    // is the sort keys' order, records with equal keys in the order they were finished).
    void copyFinished(std::size_t from, std::vector<AppResult>& records, std::vector<std::string>& sortKeys) const;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = AppResult;
        using difference_type = std::ptrdiff_t;
        using pointer = const AppResult*;
        using reference = const AppResult&;
        Iterator() = default;
        Iterator(const ResultList* list, std::size_t index) : m_list(list), m_index(index) {}
        reference operator*() const { return (*m_list)[m_index]; }
        pointer operator->() const { return &(*m_list)[m_index]; }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }

    private:
        const ResultList* m_list = nullptr;
        std::size_t m_index = 0;
    };
    [[nodiscard]] Iterator begin() const { return {this, 0}; }
    [[nodiscard]] Iterator end() const { return {this, size()}; }

    bool operator==(const ResultList& other) const;

private:
    friend class ResultCollector;
    struct View;
    explicit ResultList(std::shared_ptr<const View> view);
    std::shared_ptr<const View> m_view;
};

class ResultCollector {
public:
    ResultCollector();
    ~ResultCollector();
    ResultCollector(const ResultCollector&) = delete; // owns the storage its snapshots share
    ResultCollector& operator=(const ResultCollector&) = delete;

    void append(AppResult record);
    [[nodiscard]] std::size_t size() const { return m_count; }
    // A snapshot of every record appended so far.
    [[nodiscard]] ResultList list() const;
    // All records in name order, for the final report.
    [[nodiscard]] std::vector<AppResult> sorted() const;
    // The same, moving the records out when no snapshot shares them any more (copying them otherwise), so
    // the report never needs room for the records twice. The collector is empty afterwards.
    [[nodiscard]] std::vector<AppResult> takeSorted();

    struct Store;

private:
    FileNameOrder m_order;
    std::shared_ptr<Store> m_store;
    std::size_t m_count = 0;
};
