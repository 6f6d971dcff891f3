pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvara

// The last scan's closing notice; its icon tells whether the scan met access problems.
RowLayout {
    id: notice

    required property ScanSession session

    spacing: 6
    SymbolIcon {
        objectName: "noticeIcon"
        symbol: notice.session.hasWarnings ? "info.circle" : "checkmark.circle"
        font.pixelSize: Typography.body
        color: palette.placeholderText
    }
    Label {
        Layout.fillWidth: true
        text: notice.session.scanNotice
        font.pixelSize: Typography.caption
        color: palette.placeholderText
        wrapMode: Text.Wrap
    }
}
