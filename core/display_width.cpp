/*
 * Measures text in terminal columns and cuts it to a column budget. The text is split once into
 * grapheme clusters, each with its byte range and width; the public functions then only add up
 * widths from one end. Cuts therefore fall on cluster edges and never split a character from its
 * combining marks.
 */
#include "core/display_width.h"

#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/grapheme_text.h"

namespace DisplayWidth {
namespace {

// Half-open byte range in the measured text; each cluster begins where the one before ended.
struct Cluster {
    std::size_t begin;
    std::size_t end;
    std::size_t columns;
};

// A character's width follows its first code point, as terminals draw it; an emoji made to be shown as one
// by the variation selector U+FE0F takes two columns too.
std::size_t clusterColumns(std::string_view cluster)
{
    std::int32_t at = 0;
    UChar32 first = 0;
    U8_NEXT(cluster.data(), at, std::int32_t(cluster.size()), first);
    if (first < 0) {
        return 1; // a byte that is not UTF-8 is shown as one replacement character
    }
    const auto category = u_charType(first);
    // Reached only when the cluster itself starts with such a character; a mark after a base
    // letter is covered by the letter's width.
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR ||
        category == U_CONTROL_CHAR) {
        return 0;
    }
    const auto width = UEastAsianWidth(u_getIntPropertyValue(first, UCHAR_EAST_ASIAN_WIDTH));
    // Digits and # carry UCHAR_EMOJI too, so that property counts only together with U+FE0F; a
    // plain 1 stays one column.
    if (width == U_EA_WIDE || width == U_EA_FULLWIDTH || u_hasBinaryProperty(first, UCHAR_EMOJI_PRESENTATION) ||
        (u_hasBinaryProperty(first, UCHAR_EMOJI) && cluster.find("\xEF\xB8\x8F") != std::string_view::npos)) {
        return 2;
    }
    return 1;
}

std::vector<Cluster> clusters(std::string_view text)
{
    std::vector<Cluster> result;
    std::size_t begin = 0;
    for (const std::size_t end : GraphemeText::clusterEnds(text)) {
        result.push_back({begin, end, clusterColumns(text.substr(begin, end - begin))});
        begin = end;
    }
    return result;
}

} // namespace

std::size_t columns(std::string_view text)
{
    std::size_t total = 0;
    for (const Cluster& cluster : clusters(text)) {
        total += cluster.columns;
    }
    return total;
}

std::size_t leadingBytes(std::string_view text, std::size_t columns)
{
    std::size_t used = 0;
    std::size_t bytes = 0;
    for (const Cluster& cluster : clusters(text)) {
        // Stops at the first cluster that does not fit, even if a narrower one follows: "a漢b" with
        // 2 columns gives 1 byte, the a.
        if (used + cluster.columns > columns) {
            break;
        }
        used += cluster.columns;
        bytes = cluster.end;
    }
    return bytes;
}

std::size_t trailingBytes(std::string_view text, std::size_t columns)
{
    const std::vector<Cluster> all = clusters(text);
    std::size_t used = 0;
    std::size_t begin = text.size();
    // Walks from the end: "a漢b" with 3 columns takes b and 漢, so `begin` is 1 and 4 of the 5 bytes
    // are kept.
    for (auto cluster = all.rbegin(); cluster != all.rend(); ++cluster) {
        if (used + cluster->columns > columns) {
            break;
        }
        used += cluster->columns;
        begin = cluster->begin;
    }
    return text.size() - begin;
}

} // namespace DisplayWidth
