// The German description of a transport failure (no connection, unknown host, time-out, TLS failure …), the
// words a user reads as the note of a failed check. Any thread.
#pragma once

#include <string>

#include <curl/curl.h>

namespace TransportErrorText {

std::string describe(CURLcode code);

} // namespace TransportErrorText
