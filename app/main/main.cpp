// kelvara: opens the first window. `--home DIR` gives the scan another home folder (the sample tree on a
// machine that is not a Mac) while the preferences stay the user's own.
#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

#include "app/desktop_services.h"
#include "app/kelvara_app.h"
#include "app/qt_translations.h"
#include "workspace/app_version.h"
#include "workspace/settings_store.h"

Q_IMPORT_QML_PLUGIN(KelvaraPlugin)

namespace {

constexpr const char* kUsage = "Usage: kelvara [--home DIR]\n"
                               "       kelvara --help | --version\n\n"
                               "Opens the Kelvara window, which shows the software on a Mac that still needs\n"
                               "Intel processors.\n\n"
                               "  --home DIR   home folder the scan starts from (default: the user's own)\n"
                               "  --help       print this text and exit\n"
                               "  --version    print the version and exit\n";

} // namespace

int main(int argc, char** argv)
{
    // The arguments are read before any window system is touched, so that --help and --version answer on a
    // machine without a display, as kelvara-cli does.
    QStringList words;
    for (int i = 0; i < argc; ++i) {
        words.push_back(QString::fromLocal8Bit(argv[i]));
    }
    QCommandLineParser arguments;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("DIR"), QDir::homePath());
    arguments.addOptions({help, version, home});
    if (!arguments.parse(words)) {
        std::fprintf(stderr, "kelvara: %s\n\n%s", qPrintable(arguments.errorText()), kUsage);
        return 2;
    }
    if (arguments.isSet(help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (arguments.isSet(version)) {
        std::printf("kelvara %s\n", qPrintable(AppVersion::version()));
        return 0;
    }
    if (!arguments.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "kelvara: unexpected argument '%s'\n\n%s",
                     qPrintable(arguments.positionalArguments().front()), kUsage);
        return 2;
    }
    const QString homeFolder = QDir(arguments.value(home)).absolutePath();

    // A widgets application, since Qt's file dialogs are widgets.
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(SettingsStore::kOrganization));
    QApplication::setApplicationName(QString::fromLatin1(SettingsStore::kApplication));
    // Ties the window to its installed desktop entry, whose name and icon the desktop shows for it: Wayland
    // reads this name, X11 the window class (the application name), which the entry names as StartupWMClass.
    QApplication::setDesktopFileName(QStringLiteral("app.kelvara.Kelvara"));
    installQtTranslations(application, QLocale::system());

    QQmlEngine engine;
    // The window's quit command ends the application, every window with it.
    QObject::connect(&engine, &QQmlEngine::quit, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    SettingsStore store;
    KelvaraApp app(engine, store, [homeFolder] { return std::make_unique<DesktopServices>(homeFolder); });
    if (app.openWindow() == nullptr) {
        return 1;
    }
    return QApplication::exec();
}
