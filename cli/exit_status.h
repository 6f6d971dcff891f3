// The exit statuses of kelvara-cli; scripts rely on them.
#pragma once

enum class ExitStatus { Ok = 0, Io = 1, Usage = 2, Findings = 3, Interrupted = 130 };
