// The bytes of a page body as text: UTF-8 when they are valid UTF-8, Latin-1 otherwise. The declared
// character set is deliberately not consulted, so a page mislabelled by its server still reads. Any thread.
#pragma once

#include <optional>
#include <string>

namespace PageDecoding {

// UTF-8 text for `bytes`; no value for an empty body. Valid UTF-8 is handed back without a copy, so a page
// costs at most its bytes plus one decoded copy.
std::optional<std::string> text(std::string bytes);

} // namespace PageDecoding
