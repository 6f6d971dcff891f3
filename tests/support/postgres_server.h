// A real PostgreSQL server for the fleet tests and benchmark: a cluster made with initdb in a temporary folder, the server
// listening only on a Unix socket inside it, as an unprivileged user when the tests run as root (the server
// refuses to run as root). It ends with the object, or with the test process however that ends: the server
// gets a signal when its parent dies. Main thread.
#pragma once

#include <string>

#include <sys/types.h>

#include "tests/support/temp_tree.h"

class PostgresServer {
public:
    // The one server of the test program, started on first use: starting one costs seconds.
    static PostgresServer& shared();

    PostgresServer();
    ~PostgresServer(); // stops the server and waits for it
    PostgresServer(const PostgresServer&) = delete; // owns the server process
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Empty when the server runs; else why not (for GTEST_SKIP when the binaries are missing, else a failure).
    [[nodiscard]] const std::string& problem() const { return m_problem; }
    [[nodiscard]] bool missingBinaries() const { return m_missingBinaries; }

    // A new, empty database and its postgresql:// address.
    std::string newDatabase();
    // Runs SQL as the superuser on the database at `address` (one newDatabase made); empty, or psql's complaint.
    std::string execute(const std::string& address, const std::string& sql);
    // The socket folder, for addresses a test builds itself.
    [[nodiscard]] std::string socketFolder() const { return m_tree.path("run"); }

private:
    TempTree m_tree;
    std::string m_binaries; // the folder of initdb, postgres, createdb
    pid_t m_pid = -1;
    int m_databases = 0;
    std::string m_problem;
    bool m_missingBinaries = false;
};

