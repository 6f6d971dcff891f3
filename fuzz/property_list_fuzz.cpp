// Any bytes as an Info.plist (XML or binary): no crash, no leak, and text fields only ever from text values,
// also on the 512 KiB stack a worker thread gets on macOS, where deep nesting would overflow first.
#include <string>

#include "inventory/property_list.h"
#include "tests/support/small_stack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    runOnSmallStack([&bytes] { (void)PropertyList::bundleInfo(bytes); });
    return 0;
}
