// Any byte string: no crash, no read past the bytes, and never more types than a fat table may hold.
#include <cstdlib>

#include "inventory/macho.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto types = MachO::architectures(std::span(data, size));
    if (types.size() > MachO::kMaxFatEntries || (size < 8 && !types.empty())) {
        std::abort();
    }
    return 0;
}
