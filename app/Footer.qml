pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The privacy line, the maker's notice, the platform vendor's article and the version.
ColumnLayout {
    id: footer

    required property Workspace workspace

    spacing: 8
    RowLayout {
        Label {
            text: "Lokaler Scan · Online-Prüfung nur per Klick · keine App-Dateien hochgeladen"
            font.pixelSize: Typography.caption
            color: palette.placeholderText
        }
        Item {
            Layout.fillWidth: true
        }
        LinkButton {
            text: AppInfo.copyrightNotice
            font.pixelSize: Typography.caption
            onClicked: footer.workspace.openLink(AppInfo.makerSite)
        }
    }
    RowLayout {
        LinkButton {
            text: "Apple-Informationen zu Intel-Apps und Rosetta"
            symbol: "arrow.up.right.square"
            help: "Öffnet Apples Informationen zur Zukunft von Intel-Apps und Rosetta im Browser."
            font.pixelSize: Typography.caption
            onClicked: footer.workspace.openLink(AppInfo.rosettaArticle)
        }
        Item {
            Layout.fillWidth: true
        }
        Label {
            text: "Version " + AppInfo.version + " · Build " + AppInfo.build
            font.pixelSize: Typography.caption
            color: palette.placeholderText
        }
    }
}
