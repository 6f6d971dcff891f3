// Reading one folder's names and entry types from an open descriptor. The only platform-specific file of the
// walk: where the system can return many entries per call (Linux's getdents64) it does, elsewhere the portable
// readdir path serves. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class FileType : std::uint8_t { unknown, directory, regular, symbolicLink, other };

// A folder's entries as one block of names plus a compact index, so that listing a folder costs a couple of
// allocations at most, and none once a walk has warmed up its listings.
class Listing {
public:
    struct Entry {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        FileType type = FileType::unknown;
    };

    void clear()
    {
        m_names.clear();
        m_entries.clear();
    }
    void add(std::string_view name, FileType type);
    // Byte order of names: the same tree always walks the same way, whatever order the file system returns.
    void sort();

    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    [[nodiscard]] std::string_view name(std::size_t index) const
    {
        const Entry& entry = m_entries[index];
        return {m_names.data() + entry.offset, entry.length};
    }
    [[nodiscard]] FileType type(std::size_t index) const { return m_entries[index].type; }

private:
    std::string m_names; // each name followed by a NUL, so a name can be handed to the system as it is
    std::vector<Entry> m_entries;
};

namespace DirectoryListing {

// Appends the entries of the folder open at `fd` (its read position at the start) to `out`, without "." and
// "..", and without hidden items unless `includeHidden`. Returns 0, or the errno of a failure part-way (the
// entries read before it are kept). Does not close `fd`.
int read(int fd, bool includeHidden, Listing& out);

// The same through readdir(3): what `read` does where there is no bulk call, and the yardstick its tests
// compare it with.
int readPortable(int fd, bool includeHidden, Listing& out);

} // namespace DirectoryListing
