/*
 * Sorts curl result codes into a few German sentences, one for each kind of failure a reader can
 * tell apart. Codes without a sentence of their own share a general one that carries curl's
 * description.
 */
#include "manufacturer/transport_error_text.h"

namespace TransportErrorText {

std::string describe(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return "Der Server wurde nicht gefunden.";
    case CURLE_COULDNT_CONNECT: return "Keine Verbindung zum Server möglich.";
    case CURLE_OPERATION_TIMEDOUT: return "Zeitüberschreitung beim Laden der Seite.";
    // Failures in checking the server's certificate, including a CA file that cannot be read.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return "Die sichere Verbindung zum Server ist fehlgeschlagen (Zertifikat nicht vertrauenswürdig).";
    // TLS failures other than a rejected server certificate, such as a broken handshake.
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED: return "Die sichere Verbindung zum Server ist fehlgeschlagen.";
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_WEIRD_SERVER_REPLY: return "Die Verbindung zum Server wurde unterbrochen.";
    // The fetcher allows curl only "https", so any other scheme ends here.
    case CURLE_UNSUPPORTED_PROTOCOL: return "Nur HTTPS-Adressen werden abgerufen.";
    case CURLE_URL_MALFORMAT: return "Die Adresse der Seite ist ungültig.";
    case CURLE_BAD_CONTENT_ENCODING: return "Die Seite ist in einem unbekannten Format komprimiert oder beschädigt.";
    // CURLE_FAILED_INIT, which the fetcher passes when a request cannot be set up, lands here.
    default: return std::string("Die Seite konnte nicht geladen werden (") + curl_easy_strerror(code) + ").";
    }
}

} // namespace TransportErrorText
