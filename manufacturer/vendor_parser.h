// `VendorParser`: from a vendor page's HTML to plain text, and from that text to a finding for one entry.
// Pure functions; any thread.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "inventory/app_result.h"
#include "inventory/vendor_finding.h"
#include "manufacturer/vendor_source.h"

namespace VendorParser {

// The page as plain text with every block element on a line of its own: comments and invisible elements
// removed, block tags turned into line feeds, other tags into spaces, eleven character references decoded,
// runs of white space other than line feeds collapsed to one space. Not trimmed. UTF-8 in and out; ill-formed
// input bytes become U+FFFD.
std::string plainText(std::string_view html);

// What the page text says about `app` on macOS 28: a text finding only when one whole, unhedged sentence names
// an alias, the exact installed version, a compatibility phrase and macOS 28; `review` when macOS 28 is
// mentioned otherwise or the statements contradict each other; `noStatement` when it is not mentioned.
VendorFinding analyze(std::string_view text, const AppResult& app, const VendorSource& source,
                      std::chrono::system_clock::time_point date = std::chrono::system_clock::now());

} // namespace VendorParser
