/*
 * Answers each property by asking the workspace at that moment and caches nothing; the workspace's
 * signals are passed on as its own change notifications. The workspace is held by reference and
 * must outlive this object's last read.
 */
#include "app/workspace_view_state.h"

#include "workspace/display_text.h"
#include "workspace/workspace.h"

WorkspaceViewState::WorkspaceViewState(const Workspace& workspace, QObject* parent)
    : QObject(parent), m_workspace(workspace)
{
    connect(&workspace, &Workspace::resultsChanged, this, &WorkspaceViewState::resultsChanged);
    // The selected entry can appear or vanish with either the selection or the list.
    connect(&workspace, &Workspace::resultsChanged, this, &WorkspaceViewState::selectedEntryChanged);
    connect(&workspace, &Workspace::selectionChanged, this, &WorkspaceViewState::selectedEntryChanged);
    // Serves both the pause flag and the path, so each emission makes bindings read both again.
    connect(&workspace, &Workspace::scanProgressChanged, this, &WorkspaceViewState::scanProgressChanged);
}

bool WorkspaceViewState::hasResults() const
{
    return !m_workspace.results().empty();
}

bool WorkspaceViewState::hasSelectedEntry() const
{
    return m_workspace.selectedEntry() != nullptr;
}

bool WorkspaceViewState::scanPaused() const
{
    return m_workspace.scanProgress().isPaused;
}

QString WorkspaceViewState::scanPath() const
{
    return qText(m_workspace.scanProgress().path);
}
