#include "cli/input_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

InputText readInput(std::string_view file)
{
    const bool standardInput = file.empty() || file == "-";
    const std::string name = standardInput ? "standard input" : std::string(file);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> owned(nullptr, std::fclose);
    std::FILE* stream = stdin;
    if (!standardInput) {
        owned.reset(std::fopen(name.c_str(), "rb"));
        if (!owned) {
            return {std::nullopt, "cannot open " + name + ": " + std::strerror(errno)};
        }
        stream = owned.get();
    }
    std::string text;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) {
        text.append(buffer, got);
    }
    if (std::ferror(stream)) {
        return {std::nullopt, "cannot read " + name + ": " + std::strerror(errno)};
    }
    return {std::move(text), {}};
}
