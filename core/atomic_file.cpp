#include "core/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/path_text.h"
#include "core/system_error_text.h"

namespace AtomicFile {
namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name of fixed length, so that a target name near the length limit still leaves room for it.
std::string temporaryName()
{
    std::random_device random;
    char name[32];
    std::snprintf(name, sizeof name, ".kelvara-%08x%08x.tmp", random(), random());
    return name;
}

bool writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.remove_prefix(std::size_t(written));
    }
    return true;
}

// The step that failed and why, so that a refused export says which part of it was refused.
std::string failure(std::string_view step, int error)
{
    return std::string(step) + ": " + SystemErrorText::describe(error, SystemErrorText::Access::write);
}

constexpr std::string_view kCreating = "Im Zielordner ließ sich keine neue Datei anlegen";
constexpr std::string_view kPermissions = "Die Zugriffsrechte der bisherigen Datei ließen sich nicht übernehmen";
constexpr std::string_view kWriting = "Die neue Datei ließ sich nicht vollständig schreiben";
constexpr std::string_view kReplacing = "Die neue Datei ließ sich nicht an die Stelle des Ziels setzen";

} // namespace

std::optional<std::string> write(const std::string& path, std::string_view content)
{
    struct stat target {};
    const bool exists = ::lstat(path.c_str(), &target) == 0;
    if (exists && S_ISDIR(target.st_mode)) {
        return SystemErrorText::describe(EISDIR);
    }
    // A device, FIFO or socket would be replaced by a plain file (as root even /dev/null): never do that.
    if (exists && !S_ISREG(target.st_mode) && !S_ISLNK(target.st_mode)) {
        return std::string("Das Ziel ist keine gewöhnliche Datei.");
    }
    const std::string folder = folderOf(path);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temporary = PathText::appending(folder, temporaryName());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return failure(kCreating, errno);
        }
    }
    if (fd < 0) {
        return failure(kCreating, EEXIST);
    }
    const auto fail = [&](std::string_view step, int error) {
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temporary.c_str());
        return failure(step, error);
    };
    if (exists && S_ISREG(target.st_mode) && ::fchmod(fd, target.st_mode & 0777) != 0) {
        return fail(kPermissions, errno);
    }
    if (!writeAll(fd, content) || ::fsync(fd) != 0) {
        return fail(kWriting, errno);
    }
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) {
        return fail(kWriting, errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail(kReplacing, errno);
    }
    // The rename itself reaches the disk with the folder; the new file is complete either way.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

} // namespace AtomicFile
