#include "inventory/property_list_bounds.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace PropertyListBounds {
namespace {

// Only an over-estimate of libplist's work is safe, so the scan skips exactly what libplist's XML reader
// skips — comments, CDATA, processing instructions, the document type, quoted text inside tags — and nothing
// else. Where libplist would stop with an error, it has done no more than counted so far.
class XmlWork {
public:
    explicit XmlWork(std::string_view text) : m_text(text) {}

    bool withinLimit()
    {
        // Keys so far in each open container; libplist looks each new key up among them.
        std::vector<std::uint64_t> keys;
        std::uint64_t comparisons = 0;
        std::uint64_t moves = 0;
        std::uint64_t values = 0;
        while (true) {
            const std::size_t text = m_at;
            m_at = m_text.find('<', m_at);
            // libplist unescapes a text in place, moving the rest of it once per entity.
            const std::string_view run = m_text.substr(text, m_at == std::string_view::npos ? m_at : m_at - text);
            moves += std::uint64_t(std::count(run.begin(), run.end(), '&')) * run.size();
            if (moves > kMostEntityMoves) {
                return false;
            }
            if (m_at == std::string_view::npos) {
                return true;
            }
            ++m_at;
            std::size_t end = std::string_view::npos;
            if (opens("?")) {
                end = afterQuoted("?>");
            } else if (opens("!--")) {
                end = after("-->");
            } else if (opens("![CDATA[")) {
                end = after("]]>");
            } else if (opens("!DOCTYPE")) {
                end = afterDocumentType();
            } else if (opens("!")) {
                return true; // libplist knows no other declaration and stops here
            } else {
                const Tag tag = readTag();
                if (!tag.closed) {
                    return true;
                }
                values += tag.name.starts_with('/') ? 0 : 1;
                if ((tag.name == "dict" || tag.name == "array") && !tag.empty) {
                    keys.push_back(0);
                } else if ((tag.name == "/dict" || tag.name == "/array") && !keys.empty()) {
                    keys.pop_back();
                } else if (tag.name == "key" && !keys.empty()) {
                    comparisons += keys.back()++;
                }
                if (keys.size() > std::size_t(kDeepestNesting) || comparisons > kMostKeyComparisons ||
                    values > kMostValues) {
                    return false;
                }
                continue;
            }
            if (end == std::string_view::npos) {
                return true; // unterminated: libplist stops here
            }
            m_at = end;
        }
    }

private:
    struct Tag {
        std::string_view name;
        bool empty = false;
        bool closed = false;
    };

    [[nodiscard]] bool opens(std::string_view marker) const { return m_text.substr(m_at).starts_with(marker); }

    [[nodiscard]] std::size_t after(std::string_view terminator) const
    {
        const std::size_t found = m_text.find(terminator, m_at);
        return found == std::string_view::npos ? found : found + terminator.size();
    }

    // Past the next of `terminators` outside double quotes.
    [[nodiscard]] std::size_t afterAnyQuoted(std::string_view terminators, char& which) const
    {
        for (std::size_t at = m_at; at < m_text.size(); ++at) {
            if (m_text[at] == '"') {
                at = m_text.find('"', at + 1);
                if (at == std::string_view::npos) {
                    return at;
                }
            } else if (terminators.find(m_text[at]) != std::string_view::npos) {
                which = m_text[at];
                return at + 1;
            }
        }
        return std::string_view::npos;
    }

    [[nodiscard]] std::size_t afterQuoted(std::string_view terminator) const
    {
        for (std::size_t at = m_at; at < m_text.size(); ++at) {
            if (m_text.substr(at).starts_with(terminator)) {
                return at + terminator.size();
            }
            if (m_text[at] == '"') {
                at = m_text.find('"', at + 1);
                if (at == std::string_view::npos) {
                    return at;
                }
            }
        }
        return std::string_view::npos;
    }

    std::size_t afterDocumentType()
    {
        char which = 0;
        const std::size_t end = afterAnyQuoted("[>", which);
        if (end == std::string_view::npos || which == '>') {
            return end;
        }
        m_at = end;
        return afterQuoted("]>");
    }

    Tag readTag()
    {
        Tag tag;
        const std::size_t nameEnd = std::min(m_text.find_first_of(" \r\n\t<>", m_at), m_text.size());
        tag.name = m_text.substr(m_at, nameEnd - m_at);
        m_at = nameEnd;
        char which = 0;
        const std::size_t end = afterAnyQuoted("<>", which);
        if (end == std::string_view::npos || which != '>') {
            return tag;
        }
        tag.closed = true;
        tag.empty = m_text[end - 2] == '/';
        if (tag.empty && tag.name.ends_with('/')) {
            tag.name.remove_suffix(1);
        }
        m_at = end;
        return tag;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

// The binary format's object graph, walked the way libplist walks it but iteratively, each object once.
// Anything libplist would read differently or refuse makes the walk fail, which only ever costs a list that
// libplist would not have read either.
class BinaryGraph {
public:
    explicit BinaryGraph(std::string_view bytes) : m_bytes(bytes) {}

    bool withinLimit()
    {
        if (!readTrailer()) {
            return false;
        }
        // Per object: 0 while unvisited, kOnPath while on the current path, else 1 + the containers nested in it;
        // and the number of values libplist builds for it, every copy counted.
        m_height.assign(std::size_t(m_objects), 0);
        m_values.assign(std::size_t(m_objects), 0);
        std::vector<Frame> path;
        if (!visit(path, m_root)) {
            return false;
        }
        while (!path.empty()) {
            Frame& frame = path.back();
            if (frame.next < frame.count) {
                const auto child = reference(frame.references + frame.next * m_referenceSize);
                ++frame.next;
                if (!child || *child >= m_objects || m_height[*child] == kOnPath) {
                    return false; // out of range, or a cycle
                }
                if (m_height[*child] == 0 && (!visit(path, *child) || path.size() > std::size_t(kDeepestNesting))) {
                    return false;
                }
                continue;
            }
            // All children are finished; a second pass over their references keeps the frame small. A child seen
            // before on another path brings its own nesting, so the limit is checked on the heights, not the path.
            std::uint16_t nesting = 1;
            std::uint64_t values = 1;
            for (std::uint64_t i = 0; i < frame.count; ++i) {
                const std::uint64_t child = *reference(frame.references + i * m_referenceSize);
                nesting = std::max<std::uint16_t>(nesting, m_height[child]);
                values += m_values[child];
                if (values > kMostValues) {
                    return false;
                }
            }
            if (nesting > kDeepestNesting) {
                return false;
            }
            m_height[frame.object] = std::uint16_t(nesting + 1);
            m_values[frame.object] = std::uint32_t(values);
            path.pop_back();
        }
        return true;
    }

private:
    static constexpr std::uint16_t kOnPath = 0xFFFF;
    static constexpr std::size_t kTrailerSize = 32;
    static constexpr std::size_t kHeaderSize = 8;

    struct Frame {
        std::uint64_t object = 0;
        std::uint64_t references = 0; // offset of the first reference
        std::uint64_t count = 0;      // references (keys and values for a dictionary)
        std::uint64_t next = 0;
    };

    // The widths every libplist release reads alike, as big-endian unsigned integers.
    static bool readableWidth(std::uint64_t width)
    {
        return width == 1 || width == 2 || width == 3 || width == 4 || width == 8;
    }

    [[nodiscard]] std::optional<std::uint64_t> integer(std::uint64_t at, std::uint64_t width, std::uint64_t end) const
    {
        if (!readableWidth(width) || at > end || width > end - at) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (std::uint64_t i = 0; i < width; ++i) {
            value = value << 8 | static_cast<unsigned char>(m_bytes[std::size_t(at + i)]);
        }
        return value;
    }

    [[nodiscard]] std::optional<std::uint64_t> reference(std::uint64_t at) const
    {
        return integer(at, m_referenceSize, m_table);
    }

    bool readTrailer()
    {
        if (m_bytes.size() < kHeaderSize + kTrailerSize) {
            return false;
        }
        const std::uint64_t trailer = m_bytes.size() - kTrailerSize;
        m_offsetSize = static_cast<unsigned char>(m_bytes[std::size_t(trailer + 6)]);
        m_referenceSize = static_cast<unsigned char>(m_bytes[std::size_t(trailer + 7)]);
        const auto objects = integer(trailer + 8, 8, m_bytes.size());
        const auto root = integer(trailer + 16, 8, m_bytes.size());
        const auto table = integer(trailer + 24, 8, m_bytes.size());
        if (!readableWidth(m_offsetSize) || !readableWidth(m_referenceSize) || !objects || !root || !table ||
            *objects == 0 || *root >= *objects || *table < kHeaderSize || *table >= trailer ||
            *objects > (trailer - *table) / m_offsetSize) {
            return false;
        }
        m_objects = *objects;
        m_root = *root;
        m_table = *table;
        return true;
    }

    // Pushes a container's frame, or finishes any other value at once.
    bool visit(std::vector<Frame>& path, std::uint64_t object)
    {
        const auto at = integer(m_table + object * m_offsetSize, m_offsetSize, m_bytes.size() - kTrailerSize);
        if (!at || *at >= m_table) {
            return false;
        }
        const auto marker = static_cast<unsigned char>(m_bytes[std::size_t(*at)]);
        const unsigned type = marker >> 4;
        // Arrays, sets and dictionaries; libplist reads a set as an array.
        if (type != 0xA && type != 0xC && type != 0xD) {
            m_height[object] = 1;
            m_values[object] = 1;
            return true;
        }
        Frame frame{.object = object, .references = *at + 1};
        std::uint64_t count = marker & 0x0F;
        if (count == 0x0F) {
            if (frame.references >= m_table) {
                return false;
            }
            const auto sizeMarker = static_cast<unsigned char>(m_bytes[std::size_t(frame.references)]);
            if ((sizeMarker >> 4) != 0x1) {
                return false;
            }
            const std::uint64_t width = 1u << (sizeMarker & 0x0F);
            const auto size = integer(frame.references + 1, width, m_table);
            if (!size) {
                return false;
            }
            count = *size;
            frame.references += 1 + width;
        }
        const std::uint64_t room = (m_table - std::min(m_table, frame.references)) / m_referenceSize;
        if (count > room || (type == 0xD && count > room / 2)) {
            return false;
        }
        frame.count = type == 0xD ? count * 2 : count;
        m_height[object] = kOnPath;
        path.push_back(frame);
        return true;
    }

    std::string_view m_bytes;
    unsigned m_offsetSize = 0;
    unsigned m_referenceSize = 0;
    std::uint64_t m_objects = 0;
    std::uint64_t m_root = 0;
    std::uint64_t m_table = 0;
    std::vector<std::uint16_t> m_height;
    std::vector<std::uint32_t> m_values;
};

} // namespace

bool buildable(std::string_view bytes)
{
    if (bytes.starts_with("bplist00")) {
        return BinaryGraph(bytes).withinLimit();
    }
    return XmlWork(bytes).withinLimit();
}

} // namespace PropertyListBounds
