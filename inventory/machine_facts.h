// `MachineFacts`: the facts a report states about the machine it describes — the computer's name, the system's
// name and version, the processor architecture — read from the running system or from a mounted system volume.
// Everything is read the way a Mac keeps it (its preferences and SystemVersion property lists, under the given
// root), with the portable stand-ins of other systems after it, so one code path serves both. Any thread.
#pragma once

#include <string>
#include <string_view>

#include "inventory/report_origin.h"

namespace MachineFacts {

// The machine this program runs on: the computer name its preferences hold, else the host name; the system
// below "/"; the processor architecture.
ReportMachine running();

// The system on the volume mounted at `root`: the computer name its preferences hold, else the volume
// folder's name; its system; no architecture (a volume does not say which processor will start it).
ReportMachine volume(const std::string& root);

// The computer name in the system preferences below `root`; empty when there is none.
std::string computerName(const std::string& root);

// "macOS 15.1" from SystemVersion.plist below `root`; else NAME and VERSION_ID from the os-release file below
// `root` ("Debian GNU/Linux 12"); empty when neither says.
std::string systemName(const std::string& root);

// The architecture name reports use for a processor as `uname` names it: "arm64" for the 64-bit ARM spellings,
// "x86_64" for the 64-bit Intel ones, any other name as given.
std::string architectureName(std::string_view machine);

} // namespace MachineFacts
