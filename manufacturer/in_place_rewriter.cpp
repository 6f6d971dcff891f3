/*
 * Compacts a text in its own buffer: m_copied marks how far the original is consumed, m_written
 * where the result ends.
 */
#include "manufacturer/in_place_rewriter.h"

InPlaceRewriter::InPlaceRewriter(std::u16string& text)
    : m_text(text), m_original(false, text.data(), std::int32_t(text.size()))
{
}

void InPlaceRewriter::keepUntil(std::int32_t end)
{
    // Until the first replacement shortens the text, the kept part is already where it belongs.
    if (m_written != m_copied) {
        // Source and target may overlap, which move allows and copy does not.
        std::char_traits<char16_t>::move(m_text.data() + m_written, m_text.data() + m_copied,
                                         std::size_t(end - m_copied));
    }
    m_written += end - m_copied;
}

void InPlaceRewriter::replace(std::int32_t start, std::int32_t end, std::u16string_view replacement)
{
    // Replacing [2, 6) by one unit leaves m_written at 3 and m_copied at 6.
    keepUntil(start);
    std::char_traits<char16_t>::copy(m_text.data() + m_written, replacement.data(), replacement.size());
    m_written += std::int32_t(replacement.size());
    m_copied = end;
}

void InPlaceRewriter::finish()
{
    keepUntil(std::int32_t(m_text.size()));
    m_text.resize(std::size_t(m_written));
}
