// Any bytes as a manifest.json: no crash, no leak, no unbounded recursion on deep nesting, and an answer only
// for a JSON object.
#include <cstdlib>

#include "inventory/browser_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto manifest = BrowserManifest::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (manifest && !manifest->is_object()) {
        std::abort();
    }
    return 0;
}
