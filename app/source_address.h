// `SourceAddress`: the vendor-page address rule as the source editor asks it while the user types. Any thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SourceAddress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The address trimmed of white space and line breaks when it is an absolute https address with a host and
    // without user name or password; empty otherwise (a valid address is never empty).
    Q_INVOKABLE [[nodiscard]] static QString validated(const QString& text);
};
