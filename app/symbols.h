// `Symbols`: the one table from the symbol names the views use to glyphs of the Material Icons font the
// distribution ships; a glyph is named by the font's ligature, so the table stays readable. Any thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] static QString fontFamily();
    // The font's ligature for a symbol name; empty for a name outside the table.
    Q_INVOKABLE [[nodiscard]] static QString glyph(const QString& symbol);
};
