/*
 * Flattens the accessibility hierarchy below a root into a list, parents before their children,
 * and answers lookups from that list. The constructor fills it once through the recursive
 * collect(), and the lookups never go back to the live tree. Each node also keeps the interface
 * pointer it was read from, which press() uses to act on the live object, so a node may only be
 * pressed while that object exists.
 */
#include "tests/app/accessible_tree.h"

#include <QMetaEnum>
#include <QQuickItem>
#include <QWindow>

namespace {

// Qt Quick 6.4 leaves the disabled state out of what it reports, so it is read from the item as well.
bool enabledItem(QAccessibleInterface* object)
{
    const auto* item = qobject_cast<const QQuickItem*>(object->object());
    // Objects that are not Quick items, such as widgets, count as enabled here and are judged by
    // their reported state alone.
    return item == nullptr || item->isEnabled();
}

} // namespace

AccessibleTree::AccessibleTree(QObject& root)
{
    if (QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&root)) {
        collect(top);
    }
}

void AccessibleTree::collect(QAccessibleInterface* object)
{
    const QAccessible::State state = object->state();
    // Returning before the loop drops the whole subtree, so a child of an invisible object is not
    // listed even if it reports itself visible.
    if (state.invisible) {
        return;
    }
    m_nodes.push_back({.role = object->role(),
                       .name = object->text(QAccessible::Name),
                       .description = object->text(QAccessible::Description),
                       .enabled = !state.disabled && enabledItem(object),
                       .checked = bool(state.checked),
                       .object = object});
    for (int i = 0; i < object->childCount(); ++i) {
        if (QAccessibleInterface* child = object->child(i)) {
            collect(child);
        }
    }
}

const AccessibleNode* AccessibleTree::find(QAccessible::Role role, const QString& name) const
{
    // With several matches the first in tree order wins, so a parent is found before a child of
    // the same role and name.
    for (const AccessibleNode& node : m_nodes) {
        if (node.role == role && node.name == name) {
            return &node;
        }
    }
    return nullptr;
}

bool AccessibleTree::names(const QString& name) const
{
    return std::any_of(m_nodes.begin(), m_nodes.end(), [&](const AccessibleNode& node) { return node.name == name; });
}

std::string AccessibleTree::listing() const
{
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    std::string out;
    for (const AccessibleNode& node : m_nodes) {
        // valueToKey() gives null for a role value without an enumerator, and appending a null
        // pointer to a string is undefined.
        out += roles.valueToKey(node.role) ? roles.valueToKey(node.role) : "?";
        out += " \"" + node.name.toStdString() + "\"";
        if (!node.description.isEmpty()) {
            out += " [" + node.description.toStdString() + "]";
        }
        if (!node.enabled) {
            out += " (disabled)";
        }
        out += '\n';
    }
    return out;
}

bool press(const AccessibleNode& node)
{
    QAccessibleActionInterface* actions = node.object->actionInterface();
    if (actions == nullptr) {
        return false;
    }
    // Press is tried before toggle and at most one of them runs, so a control that offers both is
    // not switched twice.
    for (const QString& action : {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
        if (actions->actionNames().contains(action)) {
            actions->doAction(action);
            return true;
        }
    }
    return false;
}
