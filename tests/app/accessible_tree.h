// A snapshot of a window's accessibility tree as a screen reader walks it: every object that is not invisible,
// with its role, name, description and states, and the verbs a reader uses on it. Main thread; take a new
// snapshot after anything changed.
#pragma once

#include <string>
#include <vector>

#include <QAccessible>
#include <QString>

class QObject;

struct AccessibleNode {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    bool enabled = true;
    bool checked = false;
    QAccessibleInterface* object = nullptr;
};

class AccessibleTree {
public:
    // `root`: a window, or a widget such as a dialog Qt draws itself.
    explicit AccessibleTree(QObject& root);

    // The first object with this role and name, or none.
    [[nodiscard]] const AccessibleNode* find(QAccessible::Role role, const QString& name) const;
    // Whether any object, whatever its role, has this name.
    [[nodiscard]] bool names(const QString& name) const;
    [[nodiscard]] const std::vector<AccessibleNode>& nodes() const { return m_nodes; }
    // Every object as "role name [description] (disabled)", one a line, for failure messages.
    [[nodiscard]] std::string listing() const;

private:
    void collect(QAccessibleInterface* object);

    std::vector<AccessibleNode> m_nodes;
};

// Presses a button, link, switch or check box the way assistive technology does; false when it offers no press.
bool press(const AccessibleNode& node);
