// The host of a page address, for decisions that compare sites (same-host redirects) and for progress texts.
// Any thread.
#pragma once

#include <string>
#include <string_view>

// The host of the absolute URL `url`, in lower case; empty when the text does not parse or has no host.
std::string urlHost(std::string_view url);
