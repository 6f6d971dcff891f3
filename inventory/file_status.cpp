/*
 * Answers both questions with a single stat call each, so a dangling symbolic link counts as
 * missing or unreadable.
 */
#include "inventory/file_status.h"

#include <sys/stat.h>

namespace FileStatus {

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::optional<bool> isDirectory(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return S_ISDIR(info.st_mode);
}

} // namespace FileStatus
