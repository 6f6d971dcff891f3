/*
 * Accepts TLS connections on a loopback port, reads each request up to the end of its head, and
 * lets the given callback write the raw response. The constructor prepares the sockets and starts
 * one thread, which runs serve() and calls answer() for one client after another. Shutdown has to
 * reach that thread in two places: a pipe ends its poll for clients, and a condition variable ends
 * a pause inside the callback.
 */
#include "tests/support/raw_tls_server.h"

#include <stdexcept>
#include <string>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

RawTlsServer::RawTlsServer(const TestCertificates& certificates, Answer answer) : m_answer(std::move(answer))
{
    m_context.reset(SSL_CTX_new(TLS_server_method()));
    const auto certificate = certificates.serverCertificate();
    const auto key = certificates.serverKey();
    int wake[2] = {-1, -1};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Each step runs only if those before it succeeded. The address asks for port 0, so the kernel
    // picks a free port and getsockname then reads back which one.
    const bool ready = m_context && SSL_CTX_use_certificate(m_context.get(), certificate.get()) == 1 &&
                       SSL_CTX_use_PrivateKey(m_context.get(), key.get()) == 1 && m_listener >= 0 &&
                       ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::listen(m_listener, 8) == 0 &&
                       ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
                       ::pipe2(wake, O_CLOEXEC) == 0;
    if (!ready) {
        throw std::runtime_error("raw TLS server: cannot listen on a loopback port");
    }
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    m_port = ntohs(address.sin_port);
    // Started last, because serve() uses the context, the listener and the pipe at once.
    m_thread = std::thread([this] { serve(); });
}

RawTlsServer::~RawTlsServer()
{
    {
        // Setting the flag under the mutex keeps a pause from missing the wake-up between testing
        // the flag and going to sleep.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // A full pipe already wakes the thread.
    [[maybe_unused]] const ssize_t woken = ::write(m_wakeWrite, "x", 1);
    // The descriptors may be closed only after the join, as the thread polls them until it
    // returns.
    m_thread.join();
    for (const int descriptor : {m_listener, m_wakeRead, m_wakeWrite}) {
        ::close(descriptor);
    }
}

void RawTlsServer::serve()
{
    // OpenSSL writes with write(2): a client that hung up would otherwise end the whole test with SIGPIPE.
    sigset_t pipe;
    // SIGPIPE goes to the thread whose write failed, so blocking it here is enough and leaves the
    // other threads' masks alone.
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (true) {
        pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        // The pipe is tested before the listener, so a client still waiting at shutdown is not
        // accepted.
        if (::poll(waits, 2, -1) < 0 || (waits[1].revents & POLLIN) != 0) {
            return;
        }
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket >= 0) {
            answer(socket);
            ::close(socket);
        }
    }
}

void RawTlsServer::answer(int socket)
{
    const std::unique_ptr<SSL, decltype(&SSL_free)> tls(SSL_new(m_context.get()), SSL_free);
    if (!tls || SSL_set_fd(tls.get(), socket) != 1 || SSL_accept(tls.get()) != 1) {
        return;
    }
    std::string request;
    char buffer[4096];
    // The blank line that ends the head may arrive split over two reads, so the whole text so far
    // is searched each time.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const int received = SSL_read(tls.get(), buffer, sizeof buffer);
        if (received <= 0) {
            return;
        }
        request.append(buffer, std::size_t(received));
    }
    // Both functions refer to locals or to this server, so the callback must not keep the
    // connection after it returns.
    const Connection connection{
        .send =
            [&tls](std::string_view bytes) {
                return bytes.empty() || SSL_write(tls.get(), bytes.data(), int(bytes.size())) == int(bytes.size());
            },
        .pause =
            [this](std::chrono::milliseconds limit) {
                std::unique_lock lock(m_mutex);
                // wait_for returns the flag's value, hence the negation: true after the full
                // pause, false as soon as the server is stopping.
                return !m_wake.wait_for(lock, limit, [this] { return m_stopping; });
            },
    };
    m_answer(connection);
    SSL_shutdown(tls.get());
}
