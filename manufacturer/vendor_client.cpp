#include "manufacturer/vendor_client.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

#include <curl/curl.h>
#include <strings.h>

#include "core/grapheme_text.h"
#include "core/icu_regex.h"
#include "core/white_space.h"
#include "manufacturer/curl_url.h"
#include "manufacturer/page_decoding.h"
#include "manufacturer/transport_error_text.h"
#include "manufacturer/vendor_parser.h"
#include "manufacturer/vendor_redirect_policy.h"

namespace VendorClient {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kSizeLimit = 0x200000; // 2 MB
// Browsers give up on a response head at about this size; a real page's head is a few KiB.
constexpr std::size_t kLargestHead = 256 * 1024;
constexpr std::size_t kMinimumCharacters = 80;
// Browsers and the platform's HTTP stack give up after about this many hops; a loop ends here too.
constexpr int kRedirectLimit = 16;
// Curl's own time-outs wake the wait earlier; this only bounds how long a wait may last between checks.
constexpr int kPollMilliseconds = 1000;

const char* const kAccept = "Accept: text/html, text/plain;q=0.9";
// Without this line curl would announce the encodings it decodes; we only decode what a server sends unasked.
const char* const kNoAcceptEncoding = "Accept-Encoding:";
const char* const kTooLarge = "Seite größer als 2 MB.";
const char* const kAnnouncedTooLarge = "Seite größer als 2 MB. Eine gezielte Support-Seite verwenden.";
const char* const kUnreadable = "Leere oder nicht lesbare Seite.";
const char* const kTooShort =
    "Kein auswertbarer Seitentext. Möglicherweise benötigt die Seite JavaScript oder eine Anmeldung.";
const char* const kBotCheck = "Die Seite verlangt eine Browserprüfung. Originalquelle im Browser öffnen.";
const char* const kTooManyRedirects = "Zu viele Weiterleitungen.";
const char* const kTimedOut = "Zeitüberschreitung beim Laden der Seite.";
const char* const kCredentials = "Adressen mit Benutzername oder Passwort werden nicht abgerufen.";
const char* const kHeadTooLarge = "Die Antwort des Servers hat zu große Kopfzeilen. Originalquelle im Browser prüfen.";

std::string statusMessage(long code)
{
    return "HTTP " + std::to_string(code) +
           ". Seite nicht verfügbar oder Weiterleitung auf einen anderen Host. Originalquelle im Browser prüfen.";
}

std::string unsupportedTypeMessage(const std::string& type)
{
    return "Dieses Seitenformat wird nicht unterstützt (" + type + "). HTML- oder Textseite verwenden.";
}

void initialiseCurl()
{
    // curl_global_init is not thread-safe; a function-local static runs it exactly once.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) {
        std::abort(); // without the TLS library no page can ever be fetched
    }
}

const IcuRegex& botCheckPattern()
{
    static const IcuRegex pattern(u"verify you are human|access denied|enable javascript|checking your browser|captcha",
                                  IcuRegex::Options::caseInsensitive);
    return pattern;
}

// The media type without parameters, lower-cased and without surrounding blanks.
std::string mediaType(const char* contentType)
{
    std::string_view type = contentType == nullptr ? std::string_view() : std::string_view(contentType);
    type = type.substr(0, type.find(';'));
    while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) {
        type.remove_prefix(1);
    }
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) {
        type.remove_suffix(1);
    }
    std::string lowered(type);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return lowered;
}

bool isRedirect(long code)
{
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

// One request and what its callbacks decided.
struct Exchange {
    CURL* handle = nullptr;
    const VendorRedirectPolicy* policy = nullptr;
    std::stop_token stop;
    std::string url;

    std::string location; // of the head being received
    std::size_t headBytes = 0;
    bool headAccepted = false;
    std::string contentType;
    std::string body;
    std::optional<std::string> refusal;
    std::optional<std::string> redirect; // a redirect the policy follows
    bool cancelled = false;
};

// Judges the response head once it is complete, so that a refused page is never read.
bool judgeHead(Exchange& exchange)
{
    long code = 0;
    curl_easy_getinfo(exchange.handle, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 100 && code < 200) {
        return true; // an interim head; the real one follows
    }
    if (isRedirect(code) && !exchange.location.empty()) {
        const std::string target = CurlUrl::resolved(exchange.url, exchange.location);
        if (!target.empty() && exchange.policy->follows(target)) {
            exchange.redirect = target;
            return false;
        }
    }
    if (code < 200 || code > 299) {
        exchange.refusal = statusMessage(code);
        return false;
    }
    char* contentType = nullptr;
    curl_easy_getinfo(exchange.handle, CURLINFO_CONTENT_TYPE, &contentType);
    exchange.contentType = mediaType(contentType);
    if (exchange.contentType != "text/html" && exchange.contentType != "text/plain" &&
        exchange.contentType != "application/xhtml+xml") {
        exchange.refusal = unsupportedTypeMessage(exchange.contentType);
        return false;
    }
    curl_off_t announced = -1;
    curl_easy_getinfo(exchange.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > curl_off_t(kSizeLimit)) {
        exchange.refusal = kAnnouncedTooLarge;
        return false;
    }
    if (announced > 0) {
        exchange.body.reserve(std::size_t(announced));
    }
    exchange.headAccepted = true;
    return true;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& exchange = *static_cast<Exchange*>(context);
    std::string_view line(data, size * count);
    exchange.headBytes += line.size();
    if (exchange.headBytes > kLargestHead) {
        exchange.refusal = kHeadTooLarge;
        return 0;
    }
    if (line == "\r\n" || line == "\n") {
        return judgeHead(exchange) ? size * count : 0;
    }
    if (line.starts_with("HTTP/")) {
        exchange.location.clear(); // a new head after an interim one
    } else if (line.size() > 9 && strncasecmp(line.data(), "location:", 9) == 0) {
        line.remove_prefix(9);
        const auto first = line.find_first_not_of(" \t");
        const auto last = line.find_last_not_of(" \t\r\n");
        exchange.location =
            first == std::string_view::npos ? std::string() : std::string(line.substr(first, last - first + 1));
    }
    return size * count;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& exchange = *static_cast<Exchange*>(context);
    const std::size_t length = size * count;
    if (exchange.stop.stop_requested()) {
        exchange.cancelled = true;
        return 0;
    }
    if (!exchange.headAccepted) {
        return 0;
    }
    if (exchange.body.size() + length > kSizeLimit) {
        exchange.refusal = kTooLarge;
        return 0;
    }
    // Grow by doubling, but never past the limit, so the buffer's capacity stays within 2 MB as well.
    if (exchange.body.capacity() < exchange.body.size() + length) {
        exchange.body.reserve(
            std::min(kSizeLimit, std::max(exchange.body.size() + length, exchange.body.capacity() * 2)));
    }
    exchange.body.append(data, length);
    return length;
}

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using MultiHandle = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

struct Request {
    EasyHandle easy{nullptr, curl_easy_cleanup};
    HeaderList headers{nullptr, curl_slist_free_all};
    HeaderList resolve{nullptr, curl_slist_free_all};
};

// A fresh handle per request: nothing (cookies, connections, TLS sessions) carries over to the next one.
bool configure(Request& request, Exchange& exchange, const std::string& url, const TransportOptions& options,
               std::chrono::milliseconds remaining)
{
    CURL* easy = request.easy.get();
    request.headers.reset(curl_slist_append(nullptr, kAccept));
    request.headers.reset(curl_slist_append(request.headers.release(), kNoAcceptEncoding));
    for (const auto& entry : options.resolve) {
        request.resolve.reset(curl_slist_append(request.resolve.release(), entry.c_str()));
    }
    const long total = long(std::max<std::chrono::milliseconds::rep>(1, remaining.count()));
    const long idleSeconds = long(std::max<std::chrono::seconds::rep>(1, options.idleTimeout.count()));
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request.headers.get()) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              // A proxy's answer to CONNECT is not the page's head; only the page's head is judged.
              curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, total) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(total, idleSeconds * 1000)) == CURLE_OK &&
              // A server may compress a page nobody asked to be compressed (no Accept-Encoding allows any
              // coding); curl then decodes it as it arrives, so the size limit holds for the decoded text.
              curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody) == CURLE_OK &&
              curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange) == CURLE_OK;
    if (ok && request.resolve) {
        ok = curl_easy_setopt(easy, CURLOPT_RESOLVE, request.resolve.get()) == CURLE_OK;
    }
    if (ok && !options.trustedCertificates.empty()) {
        curl_blob blob{const_cast<char*>(options.trustedCertificates.data()), options.trustedCertificates.size(),
                       CURL_BLOB_COPY};
        ok = curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK &&
             curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr) == CURLE_OK;
    }
    return ok;
}

// Runs the transfer on a private multi handle so that a stop request wakes the wait at once instead of after
// curl's next progress tick. Silence is measured here because curl's low-speed check counts body bytes only:
// a head arriving byte by byte would look silent to it. Any byte, of a head or a TLS record, is activity.
CURLcode perform(CURL* easy, Exchange& exchange, std::chrono::milliseconds idleLimit)
{
    const MultiHandle multi(curl_multi_init(), curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) {
        return CURLE_OUT_OF_MEMORY;
    }
    CURLcode result = CURLE_OK;
    {
        const std::stop_callback wake(exchange.stop, [&multi] { curl_multi_wakeup(multi.get()); });
        int running = 1;
        auto lastActivity = std::chrono::steady_clock::now();
        while (running > 0) {
            if (exchange.stop.stop_requested()) {
                exchange.cancelled = true;
                break;
            }
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
                result = CURLE_OUT_OF_MEMORY;
                break;
            }
            if (running == 0) {
                break;
            }
            const auto silence =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lastActivity);
            if (silence >= idleLimit) {
                result = CURLE_OPERATION_TIMEDOUT;
                break;
            }
            int ready = 0;
            const auto wait =
                std::min<std::chrono::milliseconds::rep>(kPollMilliseconds, (idleLimit - silence).count());
            if (curl_multi_poll(multi.get(), nullptr, 0, int(wait), &ready) != CURLM_OK) {
                result = CURLE_OUT_OF_MEMORY;
                break;
            }
            if (ready > 0) {
                lastActivity = std::chrono::steady_clock::now();
            }
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                result = message->data.result;
            }
        }
    }
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

// From the accepted body to the page the analysis reads, with the checks that need the text.
FetchResult finish(Exchange& exchange, const std::string& finalURL)
{
    std::optional<std::string> decoded = PageDecoding::text(std::move(exchange.body));
    exchange.body = std::string();
    if (!decoded) {
        return VendorError{kUnreadable};
    }
    std::string text = exchange.contentType == "text/plain" ? std::move(*decoded) : VendorParser::plainText(*decoded);
    decoded.reset();
    if (!GraphemeText::atLeast(WhiteSpace::trimmed(text), kMinimumCharacters)) {
        return VendorError{kTooShort};
    }
    if (botCheckPattern().partialMatchUtf8(text)) {
        return VendorError{kBotCheck};
    }
    return VendorPage{std::move(text), finalURL};
}

} // namespace

FetchResult fetch(const std::string& url, std::stop_token stop, const TransportOptions& options)
{
    initialiseCurl();
    // Callers pass checked addresses; this holds for any other caller too, since the request would send them.
    if (const auto parts = CurlUrl::parts(url); parts && parts->carriesCredentials()) {
        return VendorError{kCredentials};
    }
    const auto deadline = std::chrono::steady_clock::now() + options.totalTimeout;
    const VendorRedirectPolicy policy(url);
    std::string current = url;
    for (int redirects = 0;; ++redirects) {
        if (stop.stop_requested()) {
            return FetchCancelled{};
        }
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (remaining <= 0ms) {
            return VendorError{kTimedOut};
        }
        Request request;
        request.easy.reset(curl_easy_init());
        Exchange exchange;
        exchange.handle = request.easy.get();
        exchange.policy = &policy;
        exchange.stop = stop;
        exchange.url = current;
        if (!request.easy || !configure(request, exchange, current, options, remaining)) {
            return VendorError{TransportErrorText::describe(CURLE_FAILED_INIT)};
        }
        const CURLcode result = perform(request.easy.get(), exchange, options.idleTimeout);
        if (exchange.cancelled || (result != CURLE_OK && stop.stop_requested())) {
            return FetchCancelled{};
        }
        if (exchange.refusal) {
            return VendorError{*exchange.refusal};
        }
        if (exchange.redirect) {
            if (redirects == kRedirectLimit) {
                return VendorError{kTooManyRedirects};
            }
            current = *exchange.redirect;
            continue;
        }
        if (result == CURLE_OUT_OF_MEMORY && exchange.headBytes > 0 && !exchange.headAccepted) {
            // curl refuses a single head line above 100 KB with this code; a real shortage is not this likely.
            return VendorError{kHeadTooLarge};
        }
        if (result != CURLE_OK) {
            return VendorError{TransportErrorText::describe(result)};
        }
        if (!exchange.headAccepted) {
            return VendorError{statusMessage(0)};
        }
        return finish(exchange, current);
    }
}

} // namespace VendorClient
