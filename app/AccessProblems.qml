pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The access problems of the last scan, behind a disclosure that starts collapsed each time it appears.
ColumnLayout {
    id: problems

    required property ScanSession session

    spacing: 4
    onVisibleChanged: if (!visible) disclosure.checked = false

    AbstractButton {
        id: disclosure
        objectName: "accessProblemsDisclosure"
        checkable: true
        text: problems.session.accessProblemsTitle
        font.pixelSize: Typography.caption
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: checked
        Accessible.onPressAction: toggle()
        contentItem: RowLayout {
            spacing: 4
            Label {
                text: "\u25B8"
                rotation: disclosure.checked ? 90 : 0
                font.pixelSize: Typography.caption
                color: palette.placeholderText
                Accessible.ignored: true
            }
            Label {
                text: disclosure.text
                font: disclosure.font
                color: palette.placeholderText
                Accessible.ignored: true
            }
        }
    }

    ScrollView {
        visible: disclosure.checked
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(70, problemText.implicitHeight)
        ScrollBar.vertical.policy: ScrollBar.AlwaysOn
        TextEdit {
            id: problemText
            readOnly: true
            selectByMouse: true
            // A string list is a JavaScript array at run time; the lint of Qt 6.4 knows no array methods on it.
            text: problems.session.warnings.join("\n") // qmllint disable type
            font.pixelSize: Typography.caption
            color: palette.placeholderText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
