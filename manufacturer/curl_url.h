// Page addresses read with curl's URL parser, the parser the fetcher's requests go through, so that a
// decision about an address and the request for it always agree. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <curl/curl.h>

namespace CurlUrl {

// One part (scheme, host …) of the absolute address `url`, as curl normalises it; empty when the text does not
// parse or lacks the part.
std::string part(std::string_view url, CURLUPart which);

// The parts that decide whether an address may be fetched. A part is absent when the address has none; an
// empty text means it is there but empty (the user in "https://@host").
struct UrlParts {
    std::optional<std::string> scheme;
    std::optional<std::string> user;
    std::optional<std::string> password;
    std::optional<std::string> host;

    // A user name or password would be sent as an Authorization header and kept in the page's address.
    [[nodiscard]] bool carriesCredentials() const { return user.has_value() || password.has_value(); }
};

// No value when the text does not parse.
std::optional<UrlParts> parts(std::string_view url);

// `reference` (absolute, or relative as a Location header may give it) resolved against the absolute `base`;
// empty when either does not parse.
std::string resolved(std::string_view base, std::string_view reference);

} // namespace CurlUrl
