pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The user's own vendor page for one entry: typed, checked as it is typed, saved or removed. Neither saving nor
// removing closes the sheet here; the workspace's save does.
ColumnLayout {
    id: editor

    property string appName
    // The valid address in the field, trimmed; empty while there is none.
    readonly property string address: SourceAddress.validated(field.text)

    signal saved(string address)
    signal removed
    signal cancelled

    // Each opening starts again from the address offered for editing.
    function start(current: string) {
        field.text = current;
        field.forceActiveFocus();
    }

    function save() {
        if (address !== "")
            saved(address);
    }

    spacing: 16
    focus: true
    Keys.onReturnPressed: save()
    Keys.onEnterPressed: save()
    Accessible.role: Accessible.Dialog
    Accessible.name: title.text

    Label {
        id: title
        Layout.fillWidth: true
        text: "Herstellerquelle für " + editor.appName
        font.pixelSize: Typography.title
        font.bold: true
        wrapMode: Text.Wrap
    }
    Label {
        Layout.fillWidth: true
        text: "Füge die offizielle Kompatibilitäts- oder Support-Seite des Herstellers ein. Die Zuordnung wird lokal gespeichert. Sie wird nicht automatisch als Herstellerquelle verifiziert."
        wrapMode: Text.Wrap
    }
    TextField {
        id: field
        objectName: "sourceAddressField"
        Layout.fillWidth: true
        placeholderText: "https://support.example.com/kompatibilitaet …"
        selectByMouse: true
        onAccepted: editor.save()
        Accessible.name: "Adresse der Herstellerseite"
        TextFieldMenu {
            field: field
        }
    }
    Label {
        Layout.fillWidth: true
        visible: field.text !== "" && editor.address === ""
        text: "Eine gültige HTTPS-Adresse ohne Zugangsdaten eingeben."
        font.pixelSize: Typography.caption
        color: AppPalette.red
        wrapMode: Text.Wrap
    }
    Label {
        Layout.fillWidth: true
        text: "Beim Abruf erhält die Website die üblichen Verbindungsdaten (z. B. IP-Adresse). App-Dateien, lokale Pfade und die Programmliste werden nicht gesendet. Es werden keine Anmeldedaten oder Browser-Cookies verwendet."
        font.pixelSize: Typography.caption
        color: palette.placeholderText
        wrapMode: Text.Wrap
    }
    RowLayout {
        Layout.fillWidth: true
        TextButton {
            text: "Eigene Zuordnung entfernen"
            onClicked: editor.removed()
        }
        Item {
            Layout.fillWidth: true
        }
        TextButton {
            text: "Abbrechen"
            onClicked: editor.cancelled()
        }
        TextButton {
            text: "Speichern"
            enabled: editor.address !== ""
            highlighted: true
            onClicked: editor.save()
        }
    }
}
