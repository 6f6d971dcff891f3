/*
 * Runs a test's check without root's rights and opens the way to the files it needs. As root, the
 * check runs in a forked child and only its exit status comes back: 0 for true, 1 for false, 3
 * when the rights could not be dropped. Other changes the check makes in memory stay in the child.
 */
#include "tests/support/unprivileged.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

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
        // The groups go first, since changing them needs the rights that the user change gives up.
        // Setting the real, effective and saved ids leaves no way back to root.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0) {
            ::_exit(3);
        }
        ::_exit(check() ? 0 : 1);
    }
    // A child that never finishes fails the test in good time instead of holding it until the suite's timeout.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            failure = "the unprivileged check did not finish within two minutes";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(status)) {
        failure = "the unprivileged check crashed";
        return false;
    }
    if (WEXITSTATUS(status) == 3) {
        failure = "could not drop privileges";
        return false;
    }
    // A false here leaves `failure` untouched: the check ran and said no.
    return WEXITSTATUS(status) == 0;
}

void openForOthers(const std::string& path)
{
    // Walks upwards and stops at the root: /tmp/a/b, /tmp/a, /tmp.
    for (std::filesystem::path p = path; p.has_relative_path(); p = p.parent_path()) {
        struct stat info {};
        // Existing mode bits are kept, and a plain file at the start of the path is left alone.
        if (::stat(p.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            ::chmod(p.c_str(), info.st_mode | S_IXOTH | S_IROTH);
        }
    }
}
