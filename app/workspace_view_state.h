// `WorkspaceViewState`: the few facts the window's sections are shown by that the workspace keeps inside values
// QML cannot read — whether the list holds entries, whether the selection names one, and the newest scan
// snapshot's pause flag and path. Follows the workspace's signals; main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Workspace;

class WorkspaceViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A window is opened with its view state")
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged FINAL)
    Q_PROPERTY(bool hasSelectedEntry READ hasSelectedEntry NOTIFY selectedEntryChanged FINAL)
    Q_PROPERTY(bool scanPaused READ scanPaused NOTIFY scanProgressChanged FINAL)
    Q_PROPERTY(QString scanPath READ scanPath NOTIFY scanProgressChanged FINAL)
public:
    explicit WorkspaceViewState(const Workspace& workspace, QObject* parent = nullptr);

    [[nodiscard]] bool hasResults() const;
    [[nodiscard]] bool hasSelectedEntry() const;
    [[nodiscard]] bool scanPaused() const;
    [[nodiscard]] QString scanPath() const;

signals:
    void resultsChanged();
    void selectedEntryChanged();
    void scanProgressChanged();

private:
    const Workspace& m_workspace;
};
