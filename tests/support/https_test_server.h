// An in-process HTTPS server on a loopback port for fetcher tests, with a certificate authority and a server
// certificate made at test time. Routes are registered before `start`; handlers run on the server's threads.
#pragma once

#include <httplib.h> // CPPHTTPLIB_OPENSSL_SUPPORT comes from the library's pkg-config flags

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A certificate authority and one server certificate it signed for `hosts`, as PEM texts.
struct TestCertificates {
    std::string authorityPem;
    std::string certificatePem;
    std::string keyPem;

    static TestCertificates make(const std::vector<std::string>& hosts);

    // The server certificate and its key as OpenSSL objects, for a server to present.
    [[nodiscard]] std::unique_ptr<X509, decltype(&X509_free)> serverCertificate() const;
    [[nodiscard]] std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> serverKey() const;
};

// "https://<host>:<port><path>"
std::string loopbackUrl(int port, const std::string& host, const std::string& path);
// "host:port:127.0.0.1" for every host, the form curl's resolve list takes.
std::vector<std::string> loopbackResolve(int port, const std::vector<std::string>& hosts);

class HttpsTestServer {
public:
    explicit HttpsTestServer(const TestCertificates& certificates);
    ~HttpsTestServer();                               // wakes stalled handlers, stops and joins
    HttpsTestServer(const HttpsTestServer&) = delete; // owns the listening thread
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    [[nodiscard]] httplib::Server& routes() { return *m_server; }
    void start();
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] std::string url(const std::string& host, const std::string& path) const
    {
        return loopbackUrl(m_port, host, path);
    }
    [[nodiscard]] std::vector<std::string> resolve(const std::vector<std::string>& hosts) const
    {
        return loopbackResolve(m_port, hosts);
    }

    // For handlers that stall: waits `limit` or until the server shuts down; true when it is shutting down.
    bool stall(std::chrono::milliseconds limit);

private:
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};
