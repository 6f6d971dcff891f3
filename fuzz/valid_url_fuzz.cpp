// Any text: no crash; an accepted address is the trimmed input, accepted again as it is, and has a host.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/white_space.h"
#include "manufacturer/url_host.h"
#include "manufacturer/vendor_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto url = VendorSource::validURL(text);
    if (url && (*url != WhiteSpace::trimmed(text) || VendorSource::validURL(*url) != url || urlHost(*url).empty())) {
        std::abort();
    }
    return 0;
}
