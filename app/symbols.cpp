#include "app/symbols.h"

#include <string_view>

namespace {

struct Mapping {
    std::string_view symbol;
    std::string_view glyph;
};

// The nearest Material glyph for each symbol; where Material has no exact twin (a folder with a gear), the
// glyph keeps the meaning the view needs (a folder the user chose).
constexpr Mapping kMappings[] = {
    {"magnifyingglass", "search"},
    {"internaldrive", "storage"},
    {"folder.badge.gearshape", "folder_special"},
    {"info.circle", "info_outline"},
    {"network", "language"},
    {"checkmark.circle", "check_circle_outline"},
    {"pause.circle.fill", "pause_circle_filled"},
    {"play.fill", "play_arrow"},
    {"pause.fill", "pause"},
    {"stop.fill", "stop"},
    {"square.and.arrow.up", "ios_share"},
    {"arrow.up.right.square", "open_in_new"},
    {"square.grid.2x2", "grid_view"},
    {"app", "web_asset"},
    {"puzzlepiece.extension", "extension"},
    {"exclamationmark.triangle", "warning_amber"},
    {"exclamationmark.triangle.fill", "warning"},
    {"lock.shield", "security"},
    {"checkmark.shield", "verified_user"},
    {"chevron.right", "chevron_right"},
    {"chevron.down", "expand_more"},
};

} // namespace

QString Symbols::fontFamily()
{
    return QStringLiteral("Material Icons");
}

QString Symbols::glyph(const QString& symbol)
{
    const QByteArray name = symbol.toUtf8();
    for (const Mapping& mapping : kMappings) {
        if (mapping.symbol == std::string_view(name.constData(), std::size_t(name.size()))) {
            return QString::fromLatin1(mapping.glyph.data(), qsizetype(mapping.glyph.size()));
        }
    }
    return {};
}
