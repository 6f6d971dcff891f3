#include "core/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/path_text.h"
#include "core/system_error_text.h"

namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where `path` leads once the symbolic links it ends in are followed, also to a file that does not exist yet: the
// file the user chose through the link. A relative link is read against the link's folder; the folders on the
// way are left to the system. No value for a loop.
std::optional<std::string> linkTarget(std::string path)
{
    constexpr int kMostLinks = 40; // the system's own limit for one lookup
    for (int followed = 0; followed <= kMostLinks; ++followed) {
        char text[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), text, sizeof text);
        if (length < 0) {
            return path;
        }
        const std::string_view link(text, std::size_t(length));
        path = link.starts_with('/') ? std::string(link) : PathText::appending(folderOf(path), link);
    }
    return std::nullopt;
}

// A hidden name of fixed length, so that a target name near the length limit still leaves room for it.
std::string temporaryName()
{
    std::random_device random;
    char name[32];
    std::snprintf(name, sizeof name, ".kelvara-%08x%08x.tmp", random(), random());
    return name;
}

// The step that failed and why, so that a refused export says which part of it was refused.
std::string failure(std::string_view step, int error)
{
    return std::string(step) + ": " + SystemErrorText::describe(error, SystemErrorText::Access::write);
}

constexpr std::string_view kOpening = "Das Ziel ließ sich nicht zum Schreiben öffnen";
constexpr std::string_view kCreating = "Im Zielordner ließ sich keine neue Datei anlegen";
constexpr std::string_view kPermissions = "Die Zugriffsrechte der bisherigen Datei ließen sich nicht übernehmen";
constexpr std::string_view kWriting = "Die neue Datei ließ sich nicht vollständig schreiben";
constexpr std::string_view kReplacing = "Die neue Datei ließ sich nicht an die Stelle des Ziels setzen";

} // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : m_path(std::move(path))
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    if (!m_committed && !m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
    }
}

std::optional<std::string> AtomicFileWriter::fail(std::string_view step, int error)
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    return failure(step, error);
}

std::optional<std::string> AtomicFileWriter::open()
{
    struct stat target {};
    bool exists = ::stat(m_path.c_str(), &target) == 0;
    // A terminal, /dev/null or a FIFO is written as a shell redirection would; replacing it by a plain file
    // (as root even /dev/null) would break it, and there is no old content to protect. Opened by the name
    // given, as the system follows links such as /dev/stdout that no link text describes.
    if (exists && (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode))) {
        m_direct = true;
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
        return m_fd < 0 ? std::optional(failure(kOpening, errno)) : std::nullopt;
    }
    const auto resolved = linkTarget(m_path);
    if (!resolved) {
        return SystemErrorText::describe(ELOOP, SystemErrorText::Access::write);
    }
    m_path = *resolved;
    exists = ::stat(m_path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) {
        return SystemErrorText::describe(EISDIR);
    }
    // A disk device or a socket holds no report.
    if (exists && !S_ISREG(target.st_mode)) {
        return std::string("Das Ziel ist keine gewöhnliche Datei.");
    }
    const std::string folder = folderOf(m_path);
    for (int attempt = 0; m_fd < 0 && attempt < 16; ++attempt) {
        m_temporary = PathText::appending(folder, temporaryName());
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST) {
            const int error = errno;
            m_temporary.clear();
            return failure(kCreating, error);
        }
    }
    if (m_fd < 0) {
        m_temporary.clear();
        return failure(kCreating, EEXIST);
    }
    if (exists && ::fchmod(m_fd, target.st_mode & 0777) != 0) {
        return fail(kPermissions, errno);
    }
    return std::nullopt;
}

void AtomicFileWriter::append(std::string_view bytes)
{
    while (m_error == 0 && m_fd >= 0 && !bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno != EINTR) {
                m_error = errno;
            }
            continue;
        }
        bytes.remove_prefix(std::size_t(written));
    }
}

std::optional<std::string> AtomicFileWriter::commit()
{
    if (m_fd < 0) {
        return failure(kWriting, EBADF);
    }
    if (m_error != 0) {
        return fail(kWriting, m_error);
    }
    if (!m_direct && ::fsync(m_fd) != 0) {
        return fail(kWriting, errno);
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) {
        return fail(kWriting, errno);
    }
    if (m_direct) {
        m_committed = true;
        return std::nullopt;
    }
    if (::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        return fail(kReplacing, errno);
    }
    m_committed = true;
    // The rename itself reaches the disk with the folder; the new file is complete either way.
    if (const int dir = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

namespace AtomicFile {

std::optional<std::string> write(const std::string& path, std::string_view content)
{
    AtomicFileWriter writer(path);
    if (auto error = writer.open()) {
        return error;
    }
    writer.append(content);
    return writer.commit();
}

} // namespace AtomicFile
