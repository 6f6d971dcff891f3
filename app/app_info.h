// `AppInfo`: what the window says about the application itself — the version texts (read anew each time,
// with their fallbacks), the maker's copyright notice and the two addresses the footer opens, which are
// settings of the build. Any thread.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class AppInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT FINAL)
    Q_PROPERTY(QString build READ build CONSTANT FINAL)
    Q_PROPERTY(QString copyrightNotice READ copyrightNotice CONSTANT FINAL)
    Q_PROPERTY(QUrl makerSite READ makerSite CONSTANT FINAL)
    Q_PROPERTY(QUrl rosettaArticle READ rosettaArticle CONSTANT FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] static QString version();
    [[nodiscard]] static QString build();
    [[nodiscard]] static QString copyrightNotice();
    [[nodiscard]] static QUrl makerSite();
    [[nodiscard]] static QUrl rosettaArticle();
};
