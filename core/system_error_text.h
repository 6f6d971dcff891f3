// The user-facing description of a system error number, in German for the common cases (the interface is
// German) and the system's own text otherwise. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace SystemErrorText {

// What the failed call was doing, for the errors whose description depends on it (a missing permission).
enum class Access : std::uint8_t { read, write };

std::string describe(int errorNumber, Access access = Access::read);

} // namespace SystemErrorText
