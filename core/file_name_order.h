// Orders names as a file browser lists them: case-insensitive, runs of digits by numeric value, accents
// distinguished, following the current locale (ICU collation). One instance per thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class FileNameOrder {
public:
    FileNameOrder();
    ~FileNameOrder();
    FileNameOrder(const FileNameOrder&) = delete; // owns an ICU collator
    FileNameOrder& operator=(const FileNameOrder&) = delete;

    // A byte string whose plain comparison (std::string::operator<) gives the file-browser order of the names.
    // Computed once per name so that keeping thousands of records sorted costs byte comparisons only.
    [[nodiscard]] std::string sortKey(std::string_view utf8Name) const;

private:
    struct Collator;
    std::unique_ptr<Collator> m_collator;
};
