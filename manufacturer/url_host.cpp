/*
 * Takes the host from curl's URL parser and lower-cases only A to Z, independent of the locale.
 */
#include "manufacturer/url_host.h"

#include <algorithm>

#include "manufacturer/curl_url.h"

std::string urlHost(std::string_view url)
{
    std::string host = CurlUrl::part(url, CURLUPART_HOST);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return host;
}
