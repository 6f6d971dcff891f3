// How the fetcher reaches the network. The application always uses the defaults; tests shorten the time-outs
// and point made-up host names at a loopback server whose certificate authority they pass in. Any thread.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct TransportOptions {
    // No byte arriving for this long ends the fetch (head, body or TLS alike); also bounds connecting.
    std::chrono::seconds idleTimeout{20};
    // The whole page, every redirect included.
    std::chrono::milliseconds totalTimeout{30'000};
    // PEM certificates to trust instead of the system trust store; empty for the system store.
    std::string trustedCertificates;
    // "host:port:address" entries that bypass name resolution.
    std::vector<std::string> resolve;
};
