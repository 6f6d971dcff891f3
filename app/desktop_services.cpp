#include "app/desktop_services.h"

#include <QAbstractItemView>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

DesktopServices::DesktopServices(QString home, QObject* parent) : QObject(parent), m_home(std::move(home)) {}

std::optional<QString> DesktopServices::saveLocation(const QString& proposedName)
{
    QFileDialog dialog(nullptr, QStringLiteral("Exportieren"), QDir(m_home).filePath(proposedName),
                       QStringLiteral("CSV-Text (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name given without a suffix gets ".csv", so that the file opens in a spreadsheet by double-click and
    // the question whether to replace a file is asked about the file that is really written.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

std::optional<QList<QUrl>> DesktopServices::chooseFolders()
{
    QFileDialog dialog(nullptr, QStringLiteral("Ordner hinzufügen"), m_home);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The desktops' native folder choosers take one folder at a time; Qt's own dialog takes several once its
    // views allow a multiple selection.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.selectedUrls();
}

void DesktopServices::reveal(const QString& path)
{
    const QUrl parent = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(parent);
        return;
    }
    // Asynchronous, so a file manager that is slow to start does not freeze the window; without one, the
    // folder that holds the item opens instead.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [parent](QDBusPendingCallWatcher* finished) {
        if (finished->isError()) {
            QDesktopServices::openUrl(parent);
        }
        finished->deleteLater();
    });
}

void DesktopServices::openLink(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void DesktopServices::showAbout(const AboutOptions& options)
{
    emit aboutRequested(options.applicationName, options.applicationVersion, options.version, options.credits);
}
