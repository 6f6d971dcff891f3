// Page addresses read with curl's URL parser, the parser the fetcher's requests go through, so that a
// decision about an address and the request for it always agree. Any thread.
#pragma once

#include <string>
#include <string_view>

#include <curl/curl.h>

namespace CurlUrl {

// One part (scheme, host …) of the absolute address `url`, as curl normalises it; empty when the text does not
// parse or lacks the part.
std::string part(std::string_view url, CURLUPart which);

// `reference` (absolute, or relative as a Location header may give it) resolved against the absolute `base`;
// empty when either does not parse.
std::string resolved(std::string_view base, std::string_view reference);

} // namespace CurlUrl
