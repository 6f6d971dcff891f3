/*
 * Reads one set of temporary folders through two readers, bulk and portable, and compares what
 * they return. The helper opens a folder, runs the chosen reader on the descriptor, and turns the
 * sorted listing into plain pairs of name and type. The test calls it twice for each folder and
 * hidden flag, then checks two of the folders against fixed expectations.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "inventory/directory_listing.h"
#include "inventory/file_descriptor.h"
#include "tests/support/temp_tree.h"

namespace {

using Names = std::vector<std::pair<std::string, FileType>>;

Names listed(const std::string& folder, bool includeHidden, bool portable)
{
    int error = 0;
    const FileDescriptor fd = FileDescriptor::openPath(folder.c_str(), FileDescriptor::Kind::folder, error);
    Listing listing;
    EXPECT_EQ(portable ? DirectoryListing::readPortable(fd.get(), includeHidden, listing)
                       : DirectoryListing::read(fd.get(), includeHidden, listing),
              0);
    // Sorting before the copy keeps the comparison independent of the order in which a reader
    // delivered the entries.
    listing.sort();
    Names names;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        names.emplace_back(listing.name(i), listing.type(i));
    }
    return names;
}

// The bulk reading and the portable one see the same folders the same way: every type, hidden names, and
// folders larger than one bulk buffer.
TEST(DirectoryListing, BulkAndPortableReadTheSame)
{
    TempTree tree;
    tree.dir("Empty");
    tree.file("Mixed/file", "x");
    tree.dir("Mixed/folder");
    tree.file("Mixed/.hidden", "x");
    // The target is a folder, yet the expected type is symbolicLink: the entry itself is
    // classified, not what it points to.
    tree.symlink("Mixed/link", "/");
    ::mkfifo(tree.path("Mixed/fifo").c_str(), 0644);
    // Each name has 26 to 29 characters, so the names alone come to more than 75,000 bytes.
    for (int i = 0; i < 3000; ++i) {
        tree.file("Large/entry-with-a-longer-name-" + std::to_string(i));
    }
    for (const char* folder : {"Empty", "Mixed", "Large"}) {
        for (const bool hidden : {false, true}) {
            SCOPED_TRACE(std::string(folder) + (hidden ? " with hidden" : ""));
            const Names bulk = listed(tree.path(folder), hidden, false);
            EXPECT_EQ(bulk, listed(tree.path(folder), hidden, true));
            if (std::string(folder) == "Mixed") {
                const Names expected = {{"fifo", FileType::other},
                                        {"file", FileType::regular},
                                        {"folder", FileType::directory},
                                        {"link", FileType::symbolicLink}};
                Names withHidden = expected;
                // The dot sorts before the letter f, so the hidden entry belongs at the front of
                // the sorted list.
                withHidden.insert(withHidden.begin(), {".hidden", FileType::regular});
                EXPECT_EQ(bulk, hidden ? withHidden : expected);
            }
            if (std::string(folder) == "Large") {
                // Two readers that both stopped early at the same entry would still compare equal;
                // the count rules that out.
                EXPECT_EQ(bulk.size(), 3000u);
            }
        }
    }
}

} // namespace
