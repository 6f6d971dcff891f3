#include "workspace/settings_file_shape.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace SettingsFileShape {

namespace {

constexpr std::string_view kVariantPrefix = "@Variant(";

// QDataStream's type numbers of the two shapes a flat text dictionary is made of. QSettings streams in Qt 4.0's
// format, where a variant is its type number and then its value.
constexpr std::uint32_t kMapType = 8;
constexpr std::uint32_t kStringType = 10;

bool octal(char c) { return c >= '0' && c <= '7'; }
std::optional<unsigned> hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return unsigned(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return unsigned(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return unsigned(c - 'A' + 10);
    }
    return std::nullopt;
}

// The values of one INI value text as Qt unescapes them: quotes group, an unquoted comma separates list items,
// backslash escapes as in C with greedy hexadecimal and octal digits, a backslash before a line break continues
// the line. Each character is kept as one code unit; the serialised form uses Latin-1 only, so a unit beyond
// that makes the shape check refuse the value.
std::vector<std::u16string> unescapedItems(std::string_view text)
{
    std::vector<std::u16string> items(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i++];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            items.emplace_back();
        } else if (c == '\\' && i < text.size()) {
            const char e = text[i++];
            switch (e) {
            case 'a': items.back() += u'\a'; break;
            case 'b': items.back() += u'\b'; break;
            case 'f': items.back() += u'\f'; break;
            case 'n': items.back() += u'\n'; break;
            case 'r': items.back() += u'\r'; break;
            case 't': items.back() += u'\t'; break;
            case 'v': items.back() += u'\v'; break;
            case '\n':
            case '\r': // a continued line
                if (i < text.size() && (text[i] == '\n' || text[i] == '\r') && text[i] != e) {
                    ++i;
                }
                break;
            case 'x': {
                std::uint32_t value = 0;
                while (i < text.size() && hexDigit(text[i])) {
                    value = (value << 4 | *hexDigit(text[i++])) & 0xFFFF;
                }
                items.back() += char16_t(value);
                break;
            }
            default:
                if (octal(e)) {
                    std::uint32_t value = std::uint32_t(e - '0');
                    while (i < text.size() && octal(text[i])) {
                        value = (value << 3 | std::uint32_t(text[i++] - '0')) & 0xFFFF;
                    }
                    items.back() += char16_t(value);
                } else {
                    items.back() += char16_t(static_cast<unsigned char>(e));
                }
            }
        } else {
            // Qt decodes raw bytes above ASCII as UTF-8, which the serialised form never holds unescaped; such
            // a byte is kept as a code unit no byte can be, so the shape check refuses it.
            const auto byte = static_cast<unsigned char>(c);
            items.back() += byte < 0x80 ? char16_t(byte) : char16_t(0xFFFF);
        }
    }
    for (std::u16string& item : items) { // Qt trims the blanks around each list item
        const auto first = item.find_first_not_of(u" \t");
        const auto last = item.find_last_not_of(u" \t");
        item = first == std::u16string::npos ? std::u16string() : item.substr(first, last - first + 1);
    }
    return items;
}

// Reads QDataStream's big-endian data from the code units of a serialised value.
class Stream {
public:
    explicit Stream(std::u16string_view data) : m_data(data) {}

    std::optional<std::uint32_t> u32()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = u8();
            if (!byte) {
                return std::nullopt;
            }
            value = value << 8 | *byte;
        }
        return value;
    }
    std::optional<std::uint8_t> u8()
    {
        if (m_at >= m_data.size() || m_data[m_at] > 0xFF) {
            return std::nullopt;
        }
        return std::uint8_t(m_data[m_at++]);
    }
    // A text: its length in bytes (all ones for a null text), then UTF-16.
    bool skipText()
    {
        const auto length = u32();
        if (!length) {
            return false;
        }
        if (*length == 0xFFFFFFFF) {
            return true;
        }
        if (*length % 2 != 0 || *length > m_data.size() - m_at) {
            return false;
        }
        m_at += *length;
        return true;
    }
    [[nodiscard]] bool atEnd() const { return m_at == m_data.size(); }

private:
    std::u16string_view m_data;
    std::size_t m_at = 0;
};

// A variant holding a map whose values are all text variants; nothing nests.
bool flatTextDictionary(std::u16string_view data)
{
    Stream stream(data);
    if (stream.u32() != kMapType) {
        return false;
    }
    const auto count = stream.u32();
    if (!count) {
        return false;
    }
    for (std::uint32_t i = 0; i < *count; ++i) {
        if (!stream.skipText() || stream.u32() != kStringType || !stream.skipText()) {
            return false;
        }
    }
    return stream.atEnd();
}

bool safeValue(std::string_view value)
{
    for (const std::u16string& item : unescapedItems(value)) {
        if (!item.starts_with(u"@Variant(")) {
            continue; // @ByteArray, @Rect, @Size, @Point, @DateTime and escaped texts do not nest
        }
        if (!item.ends_with(u")") ||
            !flatTextDictionary(std::u16string_view(item).substr(kVariantPrefix.size(),
                                                                  item.size() - kVariantPrefix.size() - 1))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool safeForQt(std::string_view iniText)
{
    // Logical lines as Qt's reader finds them: a line break inside quotes or after a backslash continues the
    // line, a semicolon outside quotes ends it (a comment follows), the first equals sign starts the value.
    std::size_t i = 0;
    while (i < iniText.size()) {
        if (iniText[i] == '\n' || iniText[i] == '\r') {
            ++i;
            continue;
        }
        const std::size_t lineStart = i;
        const bool comment = iniText[i] == ';';
        std::optional<std::size_t> equals;
        bool quoted = false;
        for (i += comment ? 1 : 0; i < iniText.size(); ++i) {
            const char c = iniText[i];
            if (c == '\n' || c == '\r') {
                if (comment || !quoted) {
                    break;
                }
            } else if (comment) {
                continue;
            } else if (c == '\\') {
                ++i; // the escaped character, a line break included
                if (i + 1 < iniText.size() && ((iniText[i] == '\n' && iniText[i + 1] == '\r') ||
                                               (iniText[i] == '\r' && iniText[i + 1] == '\n'))) {
                    ++i;
                }
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == '=' && !equals) {
                equals = i;
            } else if (c == ';' && !quoted) {
                break; // a comment follows, and is skipped as a comment line
            }
        }
        const std::size_t lineEnd = std::min(i, iniText.size());
        if (!comment && equals && iniText[lineStart] != '[' &&
            !safeValue(iniText.substr(*equals + 1, lineEnd - *equals - 1))) {
            return false;
        }
    }
    return true;
}

} // namespace SettingsFileShape
