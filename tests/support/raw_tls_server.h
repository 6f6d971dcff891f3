// A loopback TLS server that writes its answer by hand, for what an HTTP library will not send, such as a
// response head that trickles in byte by byte. One connection at a time, answered on the server's thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include "tests/support/https_test_server.h"

class RawTlsServer {
public:
    // What an answer may do once the request head has been read.
    struct Connection {
        std::function<bool(std::string_view)> send;           // false once the client is gone
        std::function<bool(std::chrono::milliseconds)> pause; // false when the server is shutting down
    };
    using Answer = std::function<void(const Connection&)>;

    RawTlsServer(const TestCertificates& certificates, Answer answer);
    ~RawTlsServer();                            // wakes a pausing answer, stops and joins
    RawTlsServer(const RawTlsServer&) = delete; // owns the listening thread
    RawTlsServer& operator=(const RawTlsServer&) = delete;

    [[nodiscard]] int port() const { return m_port; }

private:
    void serve();
    void answer(int socket);

    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> m_context{nullptr, SSL_CTX_free};
    Answer m_answer;
    int m_listener = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
};
