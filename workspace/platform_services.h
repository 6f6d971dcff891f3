// What the workspace asks of the desktop it runs on: the save panel and the folder chooser, revealing a file,
// opening a web link, the About panel and the user's home folder. The window supplies the platform's own
// implementation, tests a scripted one. Main thread.
#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QUrl>

// The four options of the About panel.
struct AboutOptions {
    QString applicationName;
    QString applicationVersion;
    QString version;
    QString credits; // plain text, no formatting

    bool operator==(const AboutOptions&) const = default;
};

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // The modal save panel for comma-separated text; no value when it was cancelled or gave no location.
    virtual std::optional<QString> saveLocation(const QString& proposedName) = 0;
    // The modal folder chooser, several folders at once; no value when it was cancelled.
    virtual std::optional<QList<QUrl>> chooseFolders() = 0;
    // Shows the item in the file manager with it selected.
    virtual void reveal(const QString& path) = 0;
    virtual void openLink(const QUrl& url) = 0;
    virtual void showAbout(const AboutOptions& options) = 0;
    // The current user's home folder, the root of the user's own scan locations.
    [[nodiscard]] virtual QString homeFolder() const = 0;
};
