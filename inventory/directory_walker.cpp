#include "inventory/directory_walker.h"

#include <cerrno>
#include <vector>

int WalkItem::openFolder() const
{
    if (!m_opened) {
        m_opened = true;
        if (type == FileType::directory || type == FileType::unknown) {
            int error = 0;
            m_folder = FileDescriptor::openBeneath(folderFd, name, FileDescriptor::Kind::folder, error);
        }
    }
    return m_folder.get();
}

namespace DirectoryWalker {
namespace {

struct Frame {
    FileDescriptor fd; // invalid for the root (the caller's) and for folders closed to keep within the bound
    Listing listing;
    std::size_t next = 0;
    std::size_t pathLength = 0; // this folder's path is the walk's path text up to here
};

class Walk {
public:
    Walk(int rootFd, const std::string& rootPath, bool includeHidden)
        : m_rootFd(rootFd), m_path(rootPath), m_includeHidden(includeHidden),
          m_relativeStart(rootPath.size() + (rootPath.ends_with('/') ? 0 : 1))
    {
    }

    bool run(const Visitor& visit, const ErrorHandler& onError)
    {
        Frame& root = push(FileDescriptor());
        if (const int error = DirectoryListing::read(m_rootFd, m_includeHidden, root.listing); error != 0) {
            if (root.listing.empty()) {
                return false;
            }
            if (!onError(m_path, error)) {
                return true;
            }
        }
        root.listing.sort();
        while (m_depth > 0) {
            Frame& frame = m_frames[m_depth - 1];
            if (frame.next == frame.listing.size()) {
                frame.fd.reset();
                --m_depth;
                continue;
            }
            const std::size_t index = frame.next++;
            m_path.resize(frame.pathLength);
            const int folderFd = openFolder(m_depth - 1);
            if (folderFd < 0) {
                frame.next = frame.listing.size(); // the folder is gone or was swapped meanwhile
                continue;
            }
            if (!m_path.ends_with('/')) {
                m_path += '/';
            }
            const std::size_t nameStart = m_path.size();
            m_path += frame.listing.name(index);
            const FileType type = frame.listing.type(index);
            const WalkItem item(m_path, std::min(m_relativeStart, nameStart), nameStart, type, folderFd);
            const WalkDecision decision = visit(item);
            if (decision == WalkDecision::Stop) {
                return true;
            }
            if (decision == WalkDecision::SkipChildren || type != FileType::directory) {
                continue;
            }
            int error = 0;
            FileDescriptor child = item.takeFolder();
            if (!child.valid()) {
                child = FileDescriptor::openBeneath(folderFd, item.name, FileDescriptor::Kind::folder, error);
            }
            if (!child.valid()) {
                // Swapped for a link or a file since the listing: it is walked as what it is now, a non-folder.
                if (error != ELOOP && error != ENOTDIR && error != 0 && !onError(m_path, error)) {
                    return true;
                }
                continue;
            }
            if (!enter(std::move(child), onError)) {
                return true;
            }
        }
        return true;
    }

private:
    Frame& push(FileDescriptor fd)
    {
        if (m_depth == m_frames.size()) {
            m_frames.emplace_back();
        }
        Frame& frame = m_frames[m_depth++];
        frame.fd = std::move(fd);
        frame.listing.clear();
        frame.next = 0;
        frame.pathLength = m_path.size();
        // The descriptor bound: the folder that many levels up is closed and, if needed again, reopened.
        if (m_depth > kMaxOpenFolders) {
            m_frames[m_depth - 1 - kMaxOpenFolders].fd.reset();
        }
        return frame;
    }

    // Lists the folder just visited; false when the error handler ends the walk.
    bool enter(FileDescriptor folder, const ErrorHandler& onError)
    {
        Frame& frame = push(std::move(folder));
        const int error = DirectoryListing::read(frame.fd.get(), m_includeHidden, frame.listing);
        frame.listing.sort();
        if (error != 0 && !onError(m_path, error)) {
            return false;
        }
        return true;
    }

    // The descriptor of the folder at `level`, reopened component by component from the nearest open folder
    // above it when the bound closed it: still beneath the root and never through a link.
    int openFolder(std::size_t level)
    {
        if (level == 0) {
            return m_rootFd;
        }
        if (m_frames[level].fd.valid()) {
            return m_frames[level].fd.get();
        }
        std::size_t open = level;
        while (open > 0 && !m_frames[open].fd.valid()) {
            --open;
        }
        for (std::size_t at = open + 1; at <= level; ++at) {
            const std::size_t parentEnd = m_frames[at - 1].pathLength;
            const std::size_t nameStart = parentEnd + (m_path[parentEnd - 1] == '/' ? 0 : 1);
            const std::string_view name =
                std::string_view(m_path).substr(nameStart, m_frames[at].pathLength - nameStart);
            const int parent = at - 1 == 0 ? m_rootFd : m_frames[at - 1].fd.get();
            int error = 0;
            m_frames[at].fd = FileDescriptor::openBeneath(parent, name, FileDescriptor::Kind::folder, error);
            if (!m_frames[at].fd.valid()) {
                return -1;
            }
            if (at - 1 + kMaxOpenFolders <= level) {
                m_frames[at - 1].fd.reset(); // only the last levels are kept, as on the way down
            }
        }
        return m_frames[level].fd.get();
    }

    int m_rootFd;
    std::string m_path;
    bool m_includeHidden;
    std::size_t m_relativeStart;
    std::vector<Frame> m_frames;
    std::size_t m_depth = 0;
};

} // namespace

bool walk(int rootFd, const std::string& rootPath, bool includeHidden, const Visitor& visit,
          const ErrorHandler& onError)
{
    return Walk(rootFd, rootPath, includeHidden).run(visit, onError);
}

} // namespace DirectoryWalker
