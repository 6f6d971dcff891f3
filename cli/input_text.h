// Reading a subcommand's input: a named file, or standard input for "-" or no name. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct InputText {
    std::optional<std::string> text; // the bytes read, unchanged
    std::string error;               // one line for stderr when `text` is empty
};

InputText readInput(std::string_view file);
