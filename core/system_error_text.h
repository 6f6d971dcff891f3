// The user-facing description of a system error number, in German for the common cases (the interface is
// German) and the system's own text otherwise. Any thread.
#pragma once

#include <string>

namespace SystemErrorText {

std::string describe(int errorNumber);

} // namespace SystemErrorText
