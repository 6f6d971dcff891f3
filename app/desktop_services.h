// `DesktopServices`: the platform services of one window on a Qt desktop — Qt's file dialogs, the file
// manager's "show items" service, the default URL handler — and the About panel, which the window's own dialog
// shows when asked through `aboutRequested`. Main thread.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "workspace/platform_services.h"

class DesktopServices : public QObject, public PlatformServices {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each window gets the services it was opened with")
public:
    // `home` is the root of the user's own scan locations (the real home folder unless the caller says otherwise).
    explicit DesktopServices(QString home, QObject* parent = nullptr);

    std::optional<QString> saveLocation(const QString& proposedName) override;
    std::optional<QList<QUrl>> chooseFolders() override;
    void reveal(const QString& path) override;
    void openLink(const QUrl& url) override;
    void showAbout(const AboutOptions& options) override;
    [[nodiscard]] QString homeFolder() const override { return m_home; }

signals:
    void aboutRequested(const QString& applicationName, const QString& applicationVersion, const QString& version,
                        const QString& credits);

private:
    QString m_home;
};
