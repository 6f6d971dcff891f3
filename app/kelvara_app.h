// `KelvaraApp`: the application's one kind of window, opened as often as the user asks. Every window gets a
// fresh workspace state and platform services of its own, and gives them up when it closes. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "workspace/workspace.h"

class DesktopServices;
class PreferencesStore;
class QQmlEngine;
class QQuickWindow;

class KelvaraApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application object is made by main()")
    Q_MOC_INCLUDE(<QQuickWindow>)
public:
    // Makes the platform services of one window; tests script the panels here.
    using ServicesFactory = std::function<std::unique_ptr<DesktopServices>()>;

    // `engine` and `store` must outlive the application object. `sources` is where every window's scan and vendor
    // check take their entries and pages from (tests script them or point them at a local server).
    KelvaraApp(QQmlEngine& engine, PreferencesStore& store, ServicesFactory services,
               Workspace::Sources sources = {}, QObject* parent = nullptr);
    ~KelvaraApp() override;

    // Opens a further, independent window with an empty inventory and the default scope.
    Q_INVOKABLE QQuickWindow* openWindow();
    [[nodiscard]] std::size_t windowCount() const { return m_windows.size(); }

private:
    struct Window;
    void close(QQuickWindow* window);

    QQmlEngine& m_engine;
    PreferencesStore& m_store;
    ServicesFactory m_services;
    Workspace::Sources m_sources;
    std::vector<std::unique_ptr<Window>> m_windows;
};
