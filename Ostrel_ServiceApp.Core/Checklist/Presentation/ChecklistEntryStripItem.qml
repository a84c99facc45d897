import QtQuick
import QtQuick.Controls
import Ostrel_ServiceApp.Core
import "../../Shared/Controls"

// One entry in the strip of the checklist frame: a round status button (beige while open, green
// with a check when finished, orange with a skip mark when skipped) and the entry's number and
// name below it, bold while the entry is selected. A tap selects the entry in the frame.
Item {
    id: item

    property var entry: null
    //! The frame's view model; the tap runs its entry selection.
    property var frame: null

    readonly property int status: entry && entry.Result ? entry.Result.Status : 0

    //! The free room between the end of a name and the next item.
    readonly property int gap: 8

    width: 150
    implicitHeight: column.implicitHeight

    Column {
        id: column
        spacing: 0

        RoundButton {
            id: statusButton
            objectName: "entryStatusButton"
            width: 40
            height: 40
            leftPadding: item.status === 1 ? 5 : item.status === 2 ? 12 : padding
            background: Rectangle {
                objectName: "entryStatusCircle"
                radius: 20
                border.width: 1
                color: item.status === 1 ? AppResources.BaseGreen
                     : item.status === 2 ? AppResources.BaseOrange : AppResources.BaseBeige
            }
            contentItem: Item {
                GlyphIcon {
                    objectName: "entryStatusGlyph"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: item.status !== 0
                    glyph: item.status === 1 ? "Check" : item.status === 2 ? "Skip" : ""
                    size: item.status === 1 ? 22 : 18
                    color: "white"
                }
            }
            onClicked: if (item.frame && item.entry) item.frame.SelectChecklistEntryCommand(item.entry)
        }

        // Number and name; a long name wraps onto a second line (between words where it can, as
        // a touch screen shows no tool tip) and ends with "…" beyond it, so it never runs into the
        // next item; under the pointer it shows whole.
        Row {
            topPadding: 5
            spacing: 0

            Label {
                id: number
                objectName: "entryNumber"
                font.pixelSize: 11
                font.bold: item.entry !== null && item.entry.IsSelected
                text: item.entry ? String(item.entry.Order + 1) : ""
            }
            Label {
                id: dot
                font.pixelSize: 11
                font.bold: item.entry !== null && item.entry.IsSelected
                text: ". "
            }
            ElidedLabel {
                objectName: "entryName"
                width: item.width - item.gap - number.width - dot.width
                font.pixelSize: 11
                font.bold: item.entry !== null && item.entry.IsSelected
                wrapMode: Text.Wrap
                maximumLineCount: 2
                text: item.entry ? item.entry.Name : ""
            }
        }
    }
}
