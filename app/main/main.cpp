// kelvara: opens the first window. `--home DIR` gives the scan another home folder (the sample tree on a
// machine that is not a Mac) while the preferences stay the user's own.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

#include "app/desktop_services.h"
#include "app/kelvara_app.h"
#include "workspace/settings_store.h"

Q_IMPORT_QML_PLUGIN(KelvaraPlugin)

int main(int argc, char** argv)
{
    // A widgets application, since Qt's file dialogs are widgets.
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(SettingsStore::kOrganization));
    QApplication::setApplicationName(QString::fromLatin1(SettingsStore::kApplication));
    // Ties the window to its installed desktop entry, whose name and icon the desktop shows for it.
    QApplication::setDesktopFileName(QStringLiteral("app.kelvara.Kelvara"));

    QCommandLineParser arguments;
    arguments.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Home folder the scan starts from."),
                                  QStringLiteral("DIR"), QDir::homePath());
    arguments.addOption(home);
    arguments.process(application);
    const QString homeFolder = QDir(arguments.value(home)).absolutePath();

    QQmlEngine engine;
    SettingsStore store;
    KelvaraApp app(engine, store, [homeFolder] { return std::make_unique<DesktopServices>(homeFolder); });
    if (app.openWindow() == nullptr) {
        return 1;
    }
    return QApplication::exec();
}
