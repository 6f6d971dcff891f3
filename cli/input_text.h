// Reading a subcommand's input: a named file, or standard input for "-" or no name, never further than the
// size the command's format needs, so an endless or huge input ends with an error line instead of exhausting
// memory. Main thread.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

struct InputText {
    std::optional<std::string> text; // the bytes read, unchanged
    std::string error;               // one line for stderr when `text` is empty
};

// The whole input, when it holds at most `limit` bytes.
InputText readInput(std::string_view file, std::size_t limit);

// The same input for a parser that reads as it goes (`std::istream in(&input)`): it ends after `limit` bytes,
// or at the first failure, and `error()` then says which.
class InputStream final : public std::streambuf {
public:
    InputStream(std::string_view file, std::size_t limit);
    InputStream(const InputStream&) = delete; // owns the open file
    InputStream& operator=(const InputStream&) = delete;

    // Empty while all is well: the input could not be opened or read, or it is larger than the limit.
    [[nodiscard]] const std::string& error() const { return m_error; }
    // "standard input" or the file name, for messages.
    [[nodiscard]] const std::string& name() const { return m_name; }

protected:
    int_type underflow() override;

private:
    std::string m_name;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_owned{nullptr, std::fclose};
    std::FILE* m_stream = nullptr;
    std::size_t m_limit;
    std::size_t m_consumed = 0;
    std::string m_error;
    char m_buffer[65536];
};
