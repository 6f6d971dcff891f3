#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <zlib.h>

#include "manufacturer/vendor_client.h"
#include "manufacturer/vendor_parser.h"
#include "tests/support/https_test_server.h"
#include "tests/support/raw_tls_server.h"

namespace {

using namespace std::chrono_literals;

const std::vector<std::string> kHosts = {"vendor.test", "www.vendor.test", "sub.vendor.test", "other.test"};
const std::string kStatusSuffix =
    ". Seite nicht verfügbar oder Weiterleitung auf einen anderen Host. Originalquelle im Browser prüfen.";

// 90 characters of ordinary page text.
const std::string kProse = "Word 16.89 is compatible with macOS 28. Further notes for administrators follow here.....";

const TestCertificates& certificates()
{
    static const TestCertificates made = TestCertificates::make(kHosts);
    return made;
}

std::string repeated(const std::string& unit, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += unit;
    }
    return out;
}

const std::string kHeadTooLarge = "Die Antwort des Servers hat zu große Kopfzeilen. Originalquelle im Browser prüfen.";
const std::string kTimedOut = "Zeitüberschreitung beim Laden der Seite.";

// `text` as a gzip stream, or with `gzip` false as HTTP's "deflate" (a zlib stream).
std::string compressed(const std::string& text, bool gzip)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, uLong(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

void redirect(httplib::Response& response, int status, const std::string& location)
{
    response.status = status;
    response.set_header("Location", location);
}

class VendorClientTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new HttpsTestServer(certificates());
        auto& routes = s_server->routes();
        const auto page = [](std::string body, std::string type) {
            return [body, type](const httplib::Request&, httplib::Response& response) {
                response.set_content(body, type.c_str());
            };
        };
        routes.Get("/html", page("<html><head><script>var x;</script></head><body><h1>Support</h1><p>" + kProse +
                                     "</p></body></html>",
                                 "text/html; charset=ISO-8859-1"));
        routes.Get("/status/404", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content(kProse, "text/html");
        });
        routes.Get(R"(/type/(.*))", [](const httplib::Request& request, httplib::Response& response) {
            const std::map<std::string, std::string> types = {{"charset", "text/html; charset=utf-8"},
                                                              {"capitals", "TEXT/PLAIN"},
                                                              {"xhtml", "application/xhtml+xml"},
                                                              {"json", "application/json"},
                                                              {"none", ""}};
            const std::string& type = types.at(request.matches[1]);
            // A content provider, because a plain body would get a default type from the server.
            response.set_content_provider(kProse.size(), type.c_str(),
                                          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              return sink.write(kProse.data() + offset, kProse.size() - offset);
                                          });
        });
        routes.Get("/size/exact", page(std::string(0x200000, 'a'), "text/plain"));
        routes.Get("/size/over", [](const httplib::Request&, httplib::Response& response) {
            // Chunked, so nothing is announced and the limit must hold while reading.
            response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                const std::size_t total = 0x200000 + 1;
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                const std::string chunk(std::min<std::size_t>(65536, total - offset), 'a');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        routes.Get("/size/announced", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(0x200000 + 1, "text/plain",
                                          [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                              const std::string chunk(65536, 'a');
                                              return sink.write(chunk.data(), chunk.size());
                                          });
        });
        const auto encoded = [](std::string body, std::string encoding) {
            return [body, encoding](const httplib::Request&, httplib::Response& response) {
                response.set_header("Content-Encoding", encoding);
                response.set_content(body, "text/plain");
            };
        };
        routes.Get("/encoded/gzip", encoded(compressed(kProse, true), "gzip"));
        routes.Get("/encoded/deflate", encoded(compressed(kProse, false), "deflate"));
        routes.Get("/encoded/exact", encoded(compressed(std::string(0x200000, 'a'), true), "gzip"));
        routes.Get("/encoded/over", encoded(compressed(std::string(0x200000 + 1, 'a'), true), "gzip"));
        routes.Get("/encoded/unknown", encoded(kProse, "x-unknown"));
        routes.Get("/head/huge", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Huge", std::string(1 << 20, 'h'));
            response.set_content(kProse, "text/plain");
        });
        routes.Get("/head/many", [](const httplib::Request&, httplib::Response& response) {
            for (int i = 0; i < 300; ++i) {
                response.set_header("X-Many-" + std::to_string(i), std::string(1000, 'h'));
            }
            response.set_content(kProse, "text/plain");
        });
        routes.Get("/latin1", page("Caf\xe9 cr\xe8me " + kProse, "text/plain"));
        routes.Get("/empty", page("", "text/html"));
        routes.Get("/plain/79", page(repeated("e\xcc\x81", 79), "text/plain"));
        routes.Get("/plain/80", page("\n  " + repeated("e\xcc\x81", 80) + "  \n", "text/plain"));
        routes.Get("/scripts-only", page("<html><head><script>" + repeated("x", 500) + "</script></head><body><nav>" +
                                             repeated("y", 500) + "</nav><p>Kurz.</p></body></html>",
                                         "text/html"));
        routes.Get(R"(/bot/(.*))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("<p>" + kProse + " Please " + std::string(request.matches[1]) + " now.</p>",
                                 "text/html");
        });
        routes.Get("/final", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(kProse + " host " + request.get_header_value("Host"), "text/plain");
        });
        const auto to = [](int status, std::string host, std::string scheme = "https") {
            return [=](const httplib::Request&, httplib::Response& response) {
                redirect(response, status, scheme + "://" + host + ":" + std::to_string(s_server->port()) + "/final");
            };
        };
        routes.Get("/to/www", to(301, "www.vendor.test"));
        routes.Get("/to/bare", to(308, "vendor.test"));
        routes.Get("/to/other", to(301, "other.test"));
        routes.Get("/to/sub", to(307, "sub.vendor.test"));
        routes.Get("/to/http", to(302, "vendor.test", "http"));
        routes.Get("/to/credentials", to(302, "user:secret@vendor.test"));
        routes.Get("/to/user", to(302, "user@www.vendor.test"));
        routes.Get("/to/relative",
                   [](const httplib::Request&, httplib::Response& response) { redirect(response, 302, "/to/www"); });
        routes.Get("/loop",
                   [](const httplib::Request&, httplib::Response& response) { redirect(response, 302, "/loop"); });
        routes.Get("/cookie/set", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Set-Cookie", "session=1; Path=/");
            redirect(response, 302, "/headers");
        });
        routes.Get("/headers", [](const httplib::Request& request, httplib::Response& response) {
            std::string lines;
            for (const auto& [name, value] : request.headers) {
                if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT") {
                    lines += name + ": " + value + "\n";
                }
            }
            response.set_content(lines + kProse, "text/plain");
        });
        routes.Get("/stall/head", [](const httplib::Request&, httplib::Response& response) {
            s_server->stall(10s);
            response.set_content(kProse, "text/plain");
        });
        routes.Get("/stall/body", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset == 0) {
                    return sink.write(kProse.data(), kProse.size());
                }
                s_server->stall(10s);
                return false;
            });
        });
        routes.Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                if (s_server->stall(200ms)) {
                    return false;
                }
                return sink.write("a", 1);
            });
        });
        s_server->start();
    }

    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    static TransportOptions options()
    {
        TransportOptions options;
        options.idleTimeout = 5s;
        options.totalTimeout = 15s;
        options.trustedCertificates = certificates().authorityPem;
        options.resolve = s_server->resolve(kHosts);
        return options;
    }

    static std::string url(const std::string& path, const std::string& host = "vendor.test")
    {
        return s_server->url(host, path);
    }

    static FetchResult fetch(const std::string& path, const std::string& host = "vendor.test")
    {
        return VendorClient::fetch(url(path, host), {}, options());
    }

    static inline HttpsTestServer* s_server = nullptr;
};

std::string errorOf(const FetchResult& result)
{
    if (const auto* error = std::get_if<VendorError>(&result)) {
        return error->message;
    }
    return std::holds_alternative<VendorPage>(result) ? "<page>" : "<cancelled>";
}

TEST_F(VendorClientTest, RefusalsCarryTheirExactMessages)
{
    const struct {
        std::string_view name;
        std::string path;
        std::string message;
    } cases[] = {
        {"status not 2xx", "/status/404", "HTTP 404" + kStatusSuffix},
        {"foreign media type", "/type/json",
         "Dieses Seitenformat wird nicht unterstützt (application/json). HTML- oder Textseite verwenden."},
        {"no content type", "/type/none",
         "Dieses Seitenformat wird nicht unterstützt (). HTML- oder Textseite verwenden."},
        {"announced 2,097,153 bytes", "/size/announced",
         "Seite größer als 2 MB. Eine gezielte Support-Seite verwenden."},
        {"body of 2,097,153 bytes", "/size/over", "Seite größer als 2 MB."},
        {"empty body", "/empty", "Leere oder nicht lesbare Seite."},
        {"79 characters of plain text", "/plain/79",
         "Kein auswertbarer Seitentext. Möglicherweise benötigt die Seite JavaScript oder eine Anmeldung."},
        {"only scripts and navigation", "/scripts-only",
         "Kein auswertbarer Seitentext. Möglicherweise benötigt die Seite JavaScript oder eine Anmeldung."},
        {"bot check in capitals", "/bot/ACCESS%20DENIED",
         "Die Seite verlangt eine Browserprüfung. Originalquelle im Browser öffnen."},
        {"bot check mixed case", "/bot/Enable%20JavaScript",
         "Die Seite verlangt eine Browserprüfung. Originalquelle im Browser öffnen."},
        {"captcha inside a word", "/bot/solve%20the%20reCAPTCHA",
         "Die Seite verlangt eine Browserprüfung. Originalquelle im Browser öffnen."},
        {"redirect to another host", "/to/other", "HTTP 301" + kStatusSuffix},
        {"redirect to another subdomain", "/to/sub", "HTTP 307" + kStatusSuffix},
        {"redirect to plain http on the same host", "/to/http", "HTTP 302" + kStatusSuffix},
        {"redirect loop", "/loop", "Zu viele Weiterleitungen."},
        {"gzip sent unasked, over 2 MB once decoded", "/encoded/over", "Seite größer als 2 MB."},
        {"unknown content encoding", "/encoded/unknown",
         "Die Seite ist in einem unbekannten Format komprimiert oder beschädigt."},
        {"one response header of 1 MB", "/head/huge", kHeadTooLarge},
        {"300 response headers of 1 KB", "/head/many", kHeadTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(fetch(c.path)), c.message);
    }
}

TEST_F(VendorClientTest, AcceptedPagesKeepTheirTextUntrimmed)
{
    const struct {
        std::string_view name;
        std::string path;
        std::string text;
    } cases[] = {
        {"charset parameter", "/type/charset", kProse},
        {"type in capitals", "/type/capitals", kProse},
        {"xhtml", "/type/xhtml", VendorParser::plainText(kProse)},
        {"exactly 2,097,152 bytes", "/size/exact", std::string(0x200000, 'a')},
        {"Latin-1 bytes, one character each", "/latin1", "Café crème " + kProse},
        {"80 characters after trimming", "/plain/80", "\n  " + repeated("e\xcc\x81", 80) + "  \n"},
        {"gzip sent unasked", "/encoded/gzip", kProse},
        {"deflate sent unasked", "/encoded/deflate", kProse},
        {"gzip of exactly 2,097,152 bytes once decoded", "/encoded/exact", std::string(0x200000, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FetchResult result = fetch(c.path);
        ASSERT_TRUE(std::holds_alternative<VendorPage>(result)) << errorOf(result);
        EXPECT_EQ(std::get<VendorPage>(result).text, c.text);
        EXPECT_EQ(std::get<VendorPage>(result).finalURL, url(c.path));
    }
}

TEST_F(VendorClientTest, HtmlIsReadAsPlainText)
{
    const FetchResult result = fetch("/html");
    ASSERT_TRUE(std::holds_alternative<VendorPage>(result)) << errorOf(result);
    const std::string& text = std::get<VendorPage>(result).text;
    EXPECT_NE(text.find(kProse), std::string::npos);
    EXPECT_EQ(text.find("var x"), std::string::npos);
    EXPECT_EQ(text.find("<p>"), std::string::npos);
}

TEST_F(VendorClientTest, SameHostRedirectsReportTheFinalAddress)
{
    const struct {
        std::string_view name;
        std::string path;
        std::string host;
        std::string finalHost;
    } cases[] = {
        {"bare to www", "/to/www", "vendor.test", "www.vendor.test"},
        {"www to bare", "/to/bare", "www.vendor.test", "vendor.test"},
        {"relative, then to www", "/to/relative", "vendor.test", "www.vendor.test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FetchResult result = fetch(c.path, c.host);
        ASSERT_TRUE(std::holds_alternative<VendorPage>(result)) << errorOf(result);
        EXPECT_EQ(std::get<VendorPage>(result).finalURL, url("/final", c.finalHost));
        EXPECT_NE(std::get<VendorPage>(result).text.find("host " + c.finalHost), std::string::npos);
    }
}

TEST_F(VendorClientTest, AddressesWithCredentialsAreNeverRequested)
{
    const struct {
        std::string_view name;
        std::string url;
        std::string message;
    } cases[] = {
        {"requested with user and password",
         "https://user:secret@vendor.test:" + std::to_string(s_server->port()) + "/headers",
         "Adressen mit Benutzername oder Passwort werden nicht abgerufen."},
        {"same-host redirect to user and password", url("/to/credentials"), "HTTP 302" + kStatusSuffix},
        {"redirect to the www form with a user", url("/to/user"), "HTTP 302" + kStatusSuffix},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(VendorClient::fetch(c.url, {}, options())), c.message);
    }
}

TEST_F(VendorClientTest, SendsOnlyItsAcceptHeaderAndNoCookies)
{
    const FetchResult result = fetch("/cookie/set");
    ASSERT_TRUE(std::holds_alternative<VendorPage>(result)) << errorOf(result);
    const std::string& text = std::get<VendorPage>(result).text;
    EXPECT_NE(text.find("Accept: text/html, text/plain;q=0.9\n"), std::string::npos) << text;
    for (const char* absent : {"Cookie", "User-Agent", "Accept-Encoding", "Authorization"}) {
        EXPECT_EQ(text.find(std::string(absent) + ":"), std::string::npos) << absent << " in\n" << text;
    }
}

TEST_F(VendorClientTest, UntrustedCertificateIsRefused)
{
    HttpsTestServer stranger(TestCertificates::make(kHosts));
    stranger.routes().Get("/final", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(kProse, "text/plain");
    });
    stranger.start();
    TransportOptions trusting = options();
    trusting.resolve = stranger.resolve(kHosts);
    EXPECT_EQ(errorOf(VendorClient::fetch(stranger.url("vendor.test", "/final"), {}, trusting)),
              "Die sichere Verbindung zum Server ist fehlgeschlagen (Zertifikat nicht vertrauenswürdig).");
}

TEST_F(VendorClientTest, TransportFailuresReadAsGerman)
{
    TransportOptions closed = options();
    closed.resolve = {"closed.test:1:127.0.0.1"};
    EXPECT_EQ(errorOf(VendorClient::fetch("https://closed.test:1/", {}, closed)),
              "Keine Verbindung zum Server möglich.");
    EXPECT_EQ(errorOf(VendorClient::fetch("http://vendor.test/", {}, options())),
              "Nur HTTPS-Adressen werden abgerufen.");
}

TEST_F(VendorClientTest, StalledOrTricklingServersEndInATimeOut)
{
    TransportOptions impatient = options();
    impatient.idleTimeout = 1s;
    impatient.totalTimeout = 3s;
    for (const char* path : {"/stall/head", "/stall/body", "/trickle"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(errorOf(VendorClient::fetch(url(path), {}, impatient)), kTimedOut);
    }
}

TEST_F(VendorClientTest, ATricklingHeadIsNotSilenceButStaysWithinTheTotalTime)
{
    // A head whose bytes come 200 ms apart for 2.4 s: never a second of silence.
    RawTlsServer trickler(certificates(), [](const RawTlsServer::Connection& connection) {
        if (!connection.send("HTTP/1.1 200 OK\r\n")) {
            return;
        }
        for (const char c : std::string_view("X-Slow: 1234\r\n")) {
            if (!connection.send(std::string_view(&c, 1)) || !connection.pause(200ms)) {
                return;
            }
        }
        connection.send("Content-Type: text/plain\r\nContent-Length: " + std::to_string(kProse.size()) +
                        "\r\nConnection: close\r\n\r\n" + kProse);
    });
    const struct {
        std::string_view name;
        std::chrono::milliseconds total;
        std::string outcome;
    } cases[] = {
        {"within the total time", 10s, "<page>"},
        {"beyond the total time", 1500ms, kTimedOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransportOptions patient = options();
        patient.idleTimeout = 1s;
        patient.totalTimeout = c.total;
        patient.resolve = loopbackResolve(trickler.port(), kHosts);
        const FetchResult result = VendorClient::fetch(loopbackUrl(trickler.port(), "vendor.test", "/"), {}, patient);
        EXPECT_EQ(errorOf(result), c.outcome);
        if (const auto* page = std::get_if<VendorPage>(&result)) {
            EXPECT_EQ(page->text, kProse);
        }
    }
}

TEST_F(VendorClientTest, CancellationIsItsOwnOutcome)
{
    std::stop_source before;
    before.request_stop();
    EXPECT_EQ(errorOf(VendorClient::fetch(url("/html"), before.get_token(), options())), "<cancelled>");

    std::stop_source during;
    std::thread canceller([&] {
        std::this_thread::sleep_for(200ms);
        during.request_stop();
    });
    EXPECT_EQ(errorOf(VendorClient::fetch(url("/stall/head"), during.get_token(), options())), "<cancelled>");
    canceller.join();
}

} // namespace
