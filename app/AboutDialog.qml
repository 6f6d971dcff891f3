pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The About panel: name, the version with the build in parentheses, and the plain credits.
Dialog {
    id: about

    property string applicationName
    property string applicationVersion
    property string version
    property string credits

    title: "Über Kelvara"
    width: 360
    modal: true
    anchors.centerIn: Overlay.overlay
    closePolicy: Popup.CloseOnEscape

    function present(name: string, applicationVersion: string, version: string, credits: string) {
        about.applicationName = name;
        about.applicationVersion = applicationVersion;
        about.version = version;
        about.credits = credits;
        open();
    }

    // The popup itself is no item a screen reader can see; its content stands for it, named by the title.
    contentItem: ColumnLayout {
        spacing: 10
        Accessible.role: Accessible.Dialog
        Accessible.name: about.title
        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            source: "qrc:/qt/qml/Kelvara/icons/AppIcon.svg"
            sourceSize.width: 128
            sourceSize.height: 128
            Accessible.ignored: true
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: about.applicationName
            font.pixelSize: Typography.headline
            font.weight: Font.DemiBold
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Version " + about.applicationVersion + " (" + about.version + ")"
            font.pixelSize: Typography.footnote
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: about.credits
            textFormat: Text.PlainText
            font.pixelSize: Typography.caption
            color: palette.placeholderText
        }
    }
    footer: DialogButtonBox {
        TextButton {
            text: "OK"
            // The role comes from the platform dialog helper, which Qt 6.4's type description leaves out.
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
    }
}
