#include "app/kelvara_app.h"

#include <QIcon>
#include <QQmlComponent>
#include <QQmlError>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include "app/desktop_services.h"
#include "workspace/workspace.h"

// Members in the order they are made; destruction runs backwards, so the view goes before the state it binds to.
struct KelvaraApp::Window {
    std::unique_ptr<DesktopServices> services;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<QQuickWindow> view;
};

KelvaraApp::KelvaraApp(QQmlEngine& engine, PreferencesStore& store, ServicesFactory services,
                       Workspace::Sources sources, QObject* parent)
    : QObject(parent), m_engine(engine), m_store(store), m_services(std::move(services)), m_sources(std::move(sources))
{
    // Fusion draws the same on every desktop and lets the window restyle its controls; it must be chosen
    // once, before the first control is made.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        return true;
    }();
    Q_UNUSED(styled);
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

KelvaraApp::~KelvaraApp() = default;

QQuickWindow* KelvaraApp::openWindow()
{
    auto window = std::make_unique<Window>();
    window->services = m_services();
    window->workspace = std::make_unique<Workspace>(*window->services, m_store, m_sources);

    QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Kelvara/MainWindow.qml")));
    QObject* made = component.createWithInitialProperties({
        {QStringLiteral("workspace"), QVariant::fromValue(window->workspace.get())},
        {QStringLiteral("services"), QVariant::fromValue(window->services.get())},
        {QStringLiteral("application"), QVariant::fromValue(this)},
    });
    auto* view = qobject_cast<QQuickWindow*>(made);
    if (view == nullptr) {
        for (const QQmlError& error : component.errors()) {
            qWarning("%s", qPrintable(error.toString()));
        }
        delete made;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    // Window managers and task switchers show this icon; without it they fall back to Qt's generic one.
    view->setIcon(QIcon(QStringLiteral(":/qt/qml/Kelvara/icons/AppIcon.svg")));
    window->view.reset(view);
    // A window is hidden only by closing it; it is torn down after the close has been handled, not inside it.
    connect(view, &QWindow::visibleChanged, this, [this, view](bool visible) {
        if (!visible) {
            QMetaObject::invokeMethod(this, [this, view] { close(view); }, Qt::QueuedConnection);
        }
    });
    m_windows.push_back(std::move(window));
    return view;
}

void KelvaraApp::close(QQuickWindow* view)
{
    std::erase_if(m_windows, [view](const std::unique_ptr<Window>& window) { return window->view.get() == view; });
}
