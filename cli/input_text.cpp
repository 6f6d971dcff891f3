/*
 * Reads a file or standard input in blocks, up to a size limit. InputStream hands the bytes to any
 * streambuf reader, and readInput() drains one into a string. Failures end the data like a normal
 * end of input, so error() has to be asked afterwards.
 */
#include "cli/input_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The limits are whole mebibytes.
std::string mebibytes(std::size_t bytes)
{
    // A shift by 20 divides by 1048576, so a limit of 1 << 30 reads "1024 MiB".
    return std::to_string(bytes >> 20) + " MiB";
}

} // namespace

InputStream::InputStream(std::string_view file, std::size_t limit) : m_limit(limit)
{
    const bool standardInput = file.empty() || file == "-";
    m_name = standardInput ? "standard input" : std::string(file);
    if (standardInput) {
        m_stream = stdin;
        return;
    }
    m_owned.reset(std::fopen(m_name.c_str(), "rb"));
    if (!m_owned) {
        m_error = "cannot open " + m_name + ": " + std::strerror(errno);
    }
    m_stream = m_owned.get();
}

InputStream::int_type InputStream::underflow()
{
    if (m_stream == nullptr || !m_error.empty()) {
        return traits_type::eof();
    }
    // Cannot wrap, as m_consumed never passes the limit. With the limit used up, room is 0 and one
    // more byte is requested: getting none is a normal end.
    const std::size_t room = m_limit - m_consumed;
    // One byte past the limit tells an input of exactly the limit from a larger one.
    const std::size_t got = std::fread(m_buffer, 1, std::min(sizeof m_buffer, room + 1), m_stream);
    if (got == 0) {
        if (std::ferror(m_stream)) {
            m_error = "cannot read " + m_name + ": " + std::strerror(errno);
        }
        return traits_type::eof();
    }
    // The whole block is dropped, including its bytes within the limit.
    if (got > room) {
        m_error = m_name + " is larger than " + mebibytes(m_limit) + ", more than this command reads";
        return traits_type::eof();
    }
    m_consumed += got;
    setg(m_buffer, m_buffer, m_buffer + got);
    return traits_type::to_int_type(m_buffer[0]);
}

InputText readInput(std::string_view file, std::size_t limit)
{
    InputStream input(file, limit);
    std::string text;
    char buffer[65536];
    for (std::streamsize got; (got = input.sgetn(buffer, sizeof buffer)) > 0;) {
        text.append(buffer, std::size_t(got));
    }
    // Text read before a failure is discarded, so callers never see a partial input.
    if (!input.error().empty()) {
        return {std::nullopt, input.error()};
    }
    return {std::move(text), {}};
}
