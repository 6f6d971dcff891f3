#include "tests/support/unprivileged.h"

#include <filesystem>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

bool runUnprivileged(const std::function<bool()>& check, std::string& failure)
{
    if (::geteuid() != 0) {
        return check();
    }
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    const pid_t child = ::fork();
    if (child < 0) {
        failure = "fork failed";
        return false;
    }
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0) {
            ::_exit(3);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) {
        failure = "the unprivileged check crashed";
        return false;
    }
    if (WEXITSTATUS(status) == 3) {
        failure = "could not drop privileges";
        return false;
    }
    return WEXITSTATUS(status) == 0;
}

void openForOthers(const std::string& path)
{
    for (std::filesystem::path p = path; p.has_relative_path(); p = p.parent_path()) {
        struct stat info {};
        if (::stat(p.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            ::chmod(p.c_str(), info.st_mode | S_IXOTH | S_IROTH);
        }
    }
}
