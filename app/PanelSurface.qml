pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kelvara

// The one panel decoration of the workspace: the content padded on all four edges, on `inset` with rounded
// corners; no outline and no shadow.
Pane {
    padding: 16
    background: Rectangle {
        color: AppPalette.inset
        radius: 12
    }
}
