/*
 * Converts UTF-8 views and counts into Qt texts.
 */
#include "workspace/display_text.h"

#include <QLocale>

QString qText(std::string_view text)
{
    // Passes the length, since a view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString groupedCount(std::int64_t count)
{
    return QLocale().toString(qlonglong(count));
}
