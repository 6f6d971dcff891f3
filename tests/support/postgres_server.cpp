/*
 * Runs a private PostgreSQL cluster for tests. The constructor finds the programs, makes the
 * cluster, forks the server and polls until it accepts connections; whatever stops it on the way
 * is left as text in m_problem instead of being thrown. Databases and SQL then go through the
 * createdb and psql programs over the Unix socket, so problem() has to be checked before they are
 * used. The destructor interrupts the server and reaps it before the temporary folder is removed.
 */
#include "tests/support/postgres_server.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/unprivileged.h"

namespace {

constexpr const char* kSuperuser = "kelvara";
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// The newest installed server's programs.
std::string serverBinaries()
{
    std::string found;
    // With the error code, a missing folder gives an empty loop and so an empty result instead of
    // an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        const std::string bin = entry.path().string() + "/bin";
        if (std::filesystem::exists(bin + "/initdb") && std::filesystem::exists(bin + "/postgres") && bin > found) {
            found = bin;
        }
    }
    return found;
}

// `arguments`, run as the unprivileged user when we are root.
std::vector<std::string> unprivileged(std::vector<std::string> arguments)
{
    if (::geteuid() == 0) {
        // setpriv sets the parent-death signal after switching user, because Linux clears it when
        // a process changes its credentials. The command itself follows the "--".
        arguments.insert(arguments.begin(), {"/usr/bin/setpriv", "--reuid=" + std::to_string(kNobody),
                                             "--regid=" + std::to_string(kNoGroup), "--clear-groups",
                                             "--pdeathsig=INT", "--"});
    }
    return arguments;
}

} // namespace

PostgresServer::PostgresServer()
{
    m_binaries = serverBinaries();
    const std::string& bin = m_binaries;
    if (bin.empty()) {
        m_missingBinaries = true;
        m_problem = "PostgreSQL's server programs are not installed (Debian: postgresql)";
        return;
    }
    const std::string data = m_tree.dir("data");
    const std::string run = m_tree.dir("run");
    // The temporary root is open to its owner only, so the other user needs a way through it as
    // well as ownership of the two folders it writes to.
    if (::geteuid() == 0) {
        openForOthers(m_tree.path());
        for (const std::string& folder : {data, run}) {
            if (::chown(folder.c_str(), kNobody, kNoGroup) != 0) {
                m_problem = "cannot hand " + folder + " to the unprivileged user";
                return;
            }
        }
    }
    // initdb refuses root just as the server does. Trust authentication lets the addresses from
    // newDatabase work without a password.
    const ProcessResult made = runProcess(unprivileged(
        {bin + "/initdb", "--pgdata=" + data, "--username=" + std::string(kSuperuser), "--auth=trust",
         "--encoding=UTF8", "--no-locale", "--no-sync"}));
    if (made.exitStatus != 0) {
        m_problem = "initdb failed: " + made.err;
        return;
    }
    // The empty listen_addresses turns TCP off, so parallel runs cannot collide on a port; -k puts
    // the socket into the run folder. Without fsync a crash may lose data, which does not matter
    // for a throwaway cluster.
    const std::vector<std::string> server = unprivileged(
        {bin + "/postgres", "-D", data, "-k", run, "-c", "listen_addresses=", "-c", "fsync=off", "-c",
         "max_connections=40"});
    // Built before the fork: between fork and exec only async-signal-safe calls, as the test process may have
    // threads.
    std::vector<char*> argv;
    // These pointers lead into the strings of `server`, which must stay unchanged until the exec.
    for (const std::string& argument : server) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        // Not root: no change of user in between, so the signal on our end is set here.
        ::prctl(PR_SET_PDEATHSIG, SIGINT);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // pg_isready exits with 0 only once the server accepts connections; a socket file alone
        // would not prove that.
        if (runProcess({bin + "/pg_isready", "-q", "-h", run, "-U", kSuperuser}).exitStatus == 0) {
            return;
        }
        int status = 0;
        // The server has been reaped here, so its pid is forgotten: the destructor must not signal
        // a number the system may have given to another process.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_problem = "the PostgreSQL server ended at its start";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The pid is kept, so the destructor still stops a server that is merely slow.
    m_problem = "the PostgreSQL server did not get ready within a minute";
}

PostgresServer::~PostgresServer()
{
    if (m_pid <= 0) {
        return;
    }
    // A fast shutdown: clients are cut off, nothing is kept.
    ::kill(m_pid, SIGINT);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    // With WNOHANG, 0 means the server is still running. After 30 seconds it is killed, and the
    // blocking wait that follows reaps it.
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string PostgresServer::newDatabase()
{
    // The counter makes names unique within this cluster: fleet1, then fleet2.
    const std::string name = "fleet" + std::to_string(++m_databases);
    const ProcessResult made =
        runProcess({m_binaries + "/createdb", "-h", socketFolder(), "-U", kSuperuser, name});
    if (made.exitStatus != 0) {
        // The address is returned even so; the failure shows only in problem().
        m_problem = "createdb failed: " + made.err;
    }
    // The host is empty before the slash and given as a parameter instead, since libpq takes a
    // host that starts with "/" as a socket folder.
    return "postgresql://" + std::string(kSuperuser) + "@/" + name + "?host=" + socketFolder();
}

PostgresServer& PostgresServer::shared()
{
    // Built on the first call and destroyed at normal program exit, which stops the server.
    static PostgresServer server;
    return server;
}

std::string PostgresServer::execute(const std::string& address, const std::string& sql)
{
    // --no-psqlrc keeps a developer's own psql settings from changing the outcome.
    const ProcessResult ran =
        runProcess({m_binaries + "/psql", "--no-psqlrc", "--quiet", "-v", "ON_ERROR_STOP=1", address, "-c", sql});
    return ran.exitStatus == 0 ? std::string() : "psql failed: " + ran.err;
}
