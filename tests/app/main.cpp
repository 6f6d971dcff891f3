// The window's tests run the real QML module in-process: offscreen unless a display is asked for, Qt Quick's
// software renderer so screenshots do not depend on a GPU, German as the locale. Accessibility is asked for as a
// screen reader would; where the platform keeps it off (offscreen), Qt's controls expose only what the views
// name themselves, which is what the window promises anyway. Every message from QML (a binding loop, a failed
// binding, a type error) is kept, and each test fails on any.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QtQml/qqmlextensionplugin.h>

#include "tests/app/qml_messages.h"

Q_IMPORT_QML_PLUGIN(KelvaraPlugin)

// Qt 6.4 keeps two things of the application icon past the end of its window: the SVG plugin's parsed document
// and the software scene graph's texture of the image; under X, libdbus keeps a read buffer of Qt's D-Bus thread.
// None is the window's, so the leak check of the sanitizer build leaves them out.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqsvg.so\nleak:QSGRenderContext::textureForFactory\nleak:libdbus-1.so\n";
}

// Qt's libraries have no frame pointers, so only the slow unwinder reaches the frames named above.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::temp().filePath(QStringLiteral("kelvara-app-tests-runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QmlMessages::install();
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QAccessible::setActive(true);
    return RUN_ALL_TESTS();
}
