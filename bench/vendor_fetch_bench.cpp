// The page fetcher against an in-process HTTPS server on loopback: how fast a cancelled or stalled fetch gives
// the run back, and how much heap one 2 MB page costs, each as a ratio against a baseline of the same run (a
// plain small-page fetch, the configured idle time-out, and the 2 MB body itself).
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "bench/bench_support.h"
#include "manufacturer/vendor_client.h"
#include "tests/support/https_test_server.h"

// Every heap block of the process through glibc, so that curl's, OpenSSL's and ICU's allocations count too.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<long long> g_held{0};
std::atomic<long long> g_peak{0};

void* counted(void* block)
{
    if (block != nullptr) {
        const long long now = g_held += (long long)malloc_usable_size(block);
        long long peak = g_peak.load();
        while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
        }
    }
    return block;
}

} // namespace

extern "C" {
void* malloc(std::size_t size)
{
    return counted(__libc_malloc(size));
}
void* calloc(std::size_t count, std::size_t size)
{
    return counted(__libc_calloc(count, size));
}
void* realloc(void* block, std::size_t size)
{
    if (block != nullptr) {
        g_held -= (long long)malloc_usable_size(block);
    }
    return counted(__libc_realloc(block, size));
}
void free(void* block)
{
    if (block != nullptr) {
        g_held -= (long long)malloc_usable_size(block);
    }
    __libc_free(block);
}
}

namespace {

using namespace std::chrono_literals;

const std::vector<std::string> kHosts = {"vendor.test"};
const std::string kProse = "Word 16.89 is compatible with macOS 28. Further notes for administrators follow here.....";
constexpr std::size_t kLimit = 0x200000;

double seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Heap growth at its highest during one fetch, in bytes, over what was held before it.
long long peakGrowth(const std::string& url, const TransportOptions& options)
{
    const long long before = g_held.load();
    g_peak = before;
    const FetchResult result = VendorClient::fetch(url, {}, options);
    if (!std::holds_alternative<VendorPage>(result)) {
        std::fprintf(stderr, "vendor_fetch_bench: %s was refused\n", url.c_str());
        std::exit(1);
    }
    return g_peak.load() - before;
}

} // namespace

int main()
{
    const TestCertificates certificates = TestCertificates::make(kHosts);
    HttpsTestServer server(certificates);
    const std::string utf8Body(kLimit, 'a');
    std::string latin1Html = "<p>";
    latin1Html.resize(kLimit - 4, char(0xE9)); // every byte becomes two in UTF-8: the costliest decoding
    latin1Html += "</p>";
    server.routes().Get("/small", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(kProse, "text/plain");
    });
    // Served straight from the strings above, so that the server's side adds no copy to the measured heap.
    const auto serve = [](const std::string& body, const char* type) {
        return [&body, type](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                body.size(), type, [&body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    return sink.write(body.data() + offset, std::min<std::size_t>(length, 65536));
                });
        };
    };
    server.routes().Get("/plain", serve(utf8Body, "text/plain"));
    server.routes().Get("/latin1", serve(latin1Html, "text/html"));
    server.routes().Get("/stall", [&](const httplib::Request&, httplib::Response& response) {
        server.stall(30s);
        response.set_content(kProse, "text/plain");
    });
    server.start();
    TransportOptions options;
    options.trustedCertificates = certificates.authorityPem;
    options.resolve = server.resolve(kHosts);

    const double small =
        bench::bestSeconds(5, [&] { VendorClient::fetch(server.url("vendor.test", "/small"), {}, options); });
    std::printf("fetch of a small page (baseline):         %8.2f ms\n", small * 1e3);

    double cancel = 1e300;
    for (int round = 0; round < 5; ++round) {
        std::stop_source stop;
        std::chrono::steady_clock::time_point requested;
        std::thread canceller([&] {
            std::this_thread::sleep_for(200ms);
            requested = std::chrono::steady_clock::now();
            stop.request_stop();
        });
        const FetchResult result = VendorClient::fetch(server.url("vendor.test", "/stall"), stop.get_token(), options);
        const auto returned = std::chrono::steady_clock::now();
        canceller.join();
        if (!std::holds_alternative<FetchCancelled>(result)) {
            std::fprintf(stderr, "vendor_fetch_bench: the stalled fetch was not cancelled\n");
            return 1;
        }
        cancel = std::min(cancel, seconds(returned - requested));
    }
    std::printf("return after a stop while the server stalls: %8.2f ms  (%.2fx the small fetch)\n", cancel * 1e3,
                cancel / small);

    TransportOptions impatient = options;
    impatient.idleTimeout = 1s;
    const auto start = std::chrono::steady_clock::now();
    VendorClient::fetch(server.url("vendor.test", "/stall"), {}, impatient);
    const double stalled = seconds(std::chrono::steady_clock::now() - start);
    std::printf("stalled server, idle time-out 1 s:        %8.2f s   (%.2fx the idle time-out)\n", stalled, stalled);

    const long long plain = peakGrowth(server.url("vendor.test", "/plain"), options);
    const long long latin1 = peakGrowth(server.url("vendor.test", "/latin1"), options);
    std::printf("peak heap, 2 MB UTF-8 text page:          %8.2f MB  (%.2fx the body)\n", double(plain) / 1e6,
                double(plain) / double(kLimit));
    std::printf("peak heap, 2 MB Latin-1 HTML page:        %8.2f MB  (%.2fx the body)\n", double(latin1) / 1e6,
                double(latin1) / double(kLimit));
    return 0;
}
