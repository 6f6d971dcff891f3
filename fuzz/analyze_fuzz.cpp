// Any text, with the entry's name and version taken from its first two lines: no crash, only the analysis's
// five statuses, evidence within 900 user-perceived characters, empty exactly when macOS 28 is not mentioned.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/grapheme_text.h"
#include "manufacturer/vendor_parser.h"

namespace {

std::string_view line(std::string_view& rest)
{
    const std::size_t end = rest.find('\n');
    const std::string_view first = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return first;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    AppResult app;
    app.name = line(rest);
    app.version = line(rest);
    const VendorSource source{"https://vendor.example/", {app.name}, false};
    const VendorFinding finding = VendorParser::analyze(rest, app, source);
    const auto evidence = icu::UnicodeString::fromUTF8(finding.evidence);
    const bool known = finding.status == VendorStatus::noStatement || finding.status == VendorStatus::review ||
                       finding.status == VendorStatus::supported || finding.status == VendorStatus::unsupported ||
                       finding.status == VendorStatus::incompatible;
    const bool mentioned = finding.status != VendorStatus::noStatement;
    if (!known || GraphemeText::count(evidence) > 900 || finding.source != source.url ||
        mentioned == finding.evidence.empty()) {
        std::abort();
    }
    return 0;
}
