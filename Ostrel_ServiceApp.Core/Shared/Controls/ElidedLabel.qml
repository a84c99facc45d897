import QtQuick
import QtQuick.Controls

// A label that ends with "…" where its text does not fit its width (or its lines, when it wraps)
// and shows the whole text in a tool tip while the pointer rests on it.
Label {
    id: label

    elide: Text.ElideRight

    HoverHandler {
        id: hover
    }

    ToolTip.visible: hover.hovered && label.truncated
    ToolTip.text: label.text
    ToolTip.delay: 500
}
