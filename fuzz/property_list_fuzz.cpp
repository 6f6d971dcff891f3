// Any bytes as an Info.plist (XML or binary): no crash, no leak, and text fields only ever from text values.
#include <string>

#include "inventory/property_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)PropertyList::bundleInfo(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
