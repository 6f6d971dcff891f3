/*
 * Makes a throwaway certificate chain in memory and serves HTTPS with it on 127.0.0.1.
 * TestCertificates::make has an authority sign one server certificate and keeps both certificates
 * and the server key as PEM text, which is parsed back into OpenSSL objects for the server. The
 * server listens on its own thread from start until the destructor; m_mutex guards m_stopping,
 * through which the destructor releases handlers waiting in stall before it joins that thread. The
 * port is 0 until start has bound one.
 */
#include "tests/support/https_test_server.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// Turns a failed OpenSSL or server step into an exception, so a test stops at the cause rather
// than at a puzzling handshake error.
void require(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

Key newKey()
{
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    require(key != nullptr, "key generation");
    return key;
}

void addExtension(X509* certificate, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Some values are computed from these certificates: "hash" from the subject's key, "keyid"
    // from the issuer's key identifier. Those must therefore be set first.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    require(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension made here is freed separately.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

Certificate newCertificate(EVP_PKEY* key, const std::string& commonName, long serial)
{
    Certificate certificate(X509_new(), X509_free);
    // The field counts from zero: 2 means version 3, which extensions require.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    // Valid from an hour ago until seven days ahead, so a small clock difference does no harm.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    return certificate;
}

std::string pem(X509* certificate)
{
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    require(PEM_write_bio_X509(bio.get(), certificate) == 1, "PEM");
    char* data = nullptr;
    // The bytes belong to the BIO, so they are copied into the string before it is freed.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return {data, std::size_t(length)};
}

std::string pem(EVP_PKEY* key)
{
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    require(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "PEM");
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return {data, std::size_t(length)};
}

Certificate readCertificate(const std::string& text)
{
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(text.data(), int(text.size())), BIO_free);
    Certificate certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
    require(certificate != nullptr, "reading the certificate");
    return certificate;
}

Key readKey(const std::string& text)
{
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(text.data(), int(text.size())), BIO_free);
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    require(key != nullptr, "reading the key");
    return key;
}

} // namespace

TestCertificates TestCertificates::make(const std::vector<std::string>& hosts)
{
    const Key authorityKey = newKey();
    const Certificate authority = newCertificate(authorityKey.get(), "Kelvara Test Authority", 1);
    // Issuer and subject are the same name, which makes the authority a self-signed root.
    X509_set_issuer_name(authority.get(), X509_get_subject_name(authority.get()));
    addExtension(authority.get(), authority.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(authority.get(), authority.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(authority.get(), authority.get(), NID_subject_key_identifier, "hash");
    // The signature covers the extensions, so signing comes after they are all added.
    require(X509_sign(authority.get(), authorityKey.get(), EVP_sha256()) > 0, "signing the authority");

    const Key serverKey = newKey();
    // The host list must not be empty: its first entry becomes the common name.
    const Certificate server = newCertificate(serverKey.get(), hosts.front(), 2);
    X509_set_issuer_name(server.get(), X509_get_subject_name(authority.get()));
    std::string names;
    for (const auto& host : hosts) {
        // Hosts a.test and b.test give "DNS:a.test,DNS:b.test".
        names += (names.empty() ? "DNS:" : ",DNS:") + host;
    }
    addExtension(server.get(), authority.get(), NID_subject_alt_name, names);
    addExtension(server.get(), authority.get(), NID_basic_constraints, "CA:FALSE");
    addExtension(server.get(), authority.get(), NID_ext_key_usage, "serverAuth");
    addExtension(server.get(), authority.get(), NID_authority_key_identifier, "keyid:always");
    require(X509_sign(server.get(), authorityKey.get(), EVP_sha256()) > 0, "signing the server certificate");

    return {pem(authority.get()), pem(server.get()), pem(serverKey.get())};
}

Certificate TestCertificates::serverCertificate() const
{
    return readCertificate(certificatePem);
}

Key TestCertificates::serverKey() const
{
    return readKey(keyPem);
}

std::string loopbackUrl(int port, const std::string& host, const std::string& path)
{
    return "https://" + host + ":" + std::to_string(port) + path;
}

std::vector<std::string> loopbackResolve(int port, const std::vector<std::string>& hosts)
{
    std::vector<std::string> entries;
    for (const auto& host : hosts) {
        entries.push_back(host + ":" + std::to_string(port) + ":127.0.0.1");
    }
    return entries;
}

HttpsTestServer::HttpsTestServer(const TestCertificates& certificates)
{
    const Certificate certificate = certificates.serverCertificate();
    const Key key = certificates.serverKey();
    m_server = std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
    require(m_server->is_valid(), "server context");
    // One request per connection, so that no worker waits on an idle keep-alive connection at shutdown.
    m_server->set_keep_alive_max_count(1);
}

HttpsTestServer::~HttpsTestServer()
{
    {
        // Setting the flag under the lock keeps a handler in stall from missing the wake-up
        // between its check and its sleep. Joining waits for running handlers, hence waking them
        // first.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // Without a call to start there is no thread, and nothing to stop.
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

void HttpsTestServer::start()
{
    // Binding happens before the thread starts, so the port is known when start returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    require(m_port > 0, "binding a loopback port");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() only reaches a server that is already listening: one stopped before would listen forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!m_server->is_running()) {
        require(std::chrono::steady_clock::now() < deadline, "starting the server");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool HttpsTestServer::stall(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    // The predicate is checked before sleeping, so a call during shutdown returns true at once;
    // when the limit passes first, the result is false.
    return m_wake.wait_for(lock, limit, [this] { return m_stopping; });
}
