// Where a workspace's vendor check goes in tests: the built-in Microsoft page's host served by a loopback HTTPS
// server whose certificate authority is trusted for the run, with timeouts that keep a stalled page short.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/https_test_server.h"
#include "workspace/workspace.h"

inline Workspace::Sources loopbackNetwork(const HttpsTestServer& server, const TestCertificates& certificates,
                                          const std::vector<std::string>& hosts, const std::string& microsoftHost)
{
    using namespace std::chrono_literals;
    Workspace::Sources network;
    network.hosts.microsoft = microsoftHost + ":" + std::to_string(server.port());
    network.transport.idleTimeout = 5s;
    network.transport.totalTimeout = 15s;
    network.transport.trustedCertificates = certificates.authorityPem;
    network.transport.resolve = server.resolve(hosts);
    return network;
}
