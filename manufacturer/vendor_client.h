// `VendorClient`: downloads one vendor page over HTTPS and hands back its text for the statement analysis, or
// the German reason it was refused. Each call owns its connection; nothing is shared or kept, so any thread
// may call it, and several threads at once.
#pragma once

#include <stop_token>
#include <string>

#include "manufacturer/fetch_result.h"
#include "manufacturer/transport_options.h"

namespace VendorClient {

// GET `url` (https only, never with a user name or password) with no cookies, no cache and only an Accept
// header of its own; same-host https redirects are followed, a refused one is the final response; a body the
// server compressed unasked is decoded; the body is limited to 2 MB (decoded), decoded as UTF-8 or Latin-1,
// converted from HTML and checked for enough text and for bot-check pages. The idle time-out counts silence on
// the connection, the total time-out the whole fetch. Blocks until done.
// A stop request on `stop` is noticed while waiting and between received chunks, and ends with
// `FetchCancelled` at once.
FetchResult fetch(const std::string& url, std::stop_token stop = {}, const TransportOptions& options = {});

} // namespace VendorClient
