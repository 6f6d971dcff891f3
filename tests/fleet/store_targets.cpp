/*
 * Puts the SQLite path first, then a new PostgreSQL database; missing PostgreSQL programs only
 * shorten the list, while any other server problem fails the calling test.
 */
#include "tests/fleet/store_targets.h"

#include <iostream>

#include <gtest/gtest.h>

#include "tests/support/postgres_server.h"

std::vector<std::string> storeTargets(const TempTree& tree)
{
    std::vector<std::string> out = {tree.path("fleet.sqlite")};
    PostgresServer& server = PostgresServer::shared();
    if (server.missingBinaries()) {
        std::cerr << "PostgreSQL left out: " << server.problem() << "\n";
        return out;
    }
    EXPECT_EQ(server.problem(), "");
    out.push_back(server.newDatabase());
    // Asked a second time because making the database can bring up a problem of its own.
    EXPECT_EQ(server.problem(), "");
    return out;
}
