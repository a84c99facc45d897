import QtQuick
import QtQuick.Controls

// The title line of the selected checklist entry: its number counted from 1, ". " and its name,
// in bold. Without an entry only the point shows. The order does not notify: it is read again
// whenever the entry changes.
Row {
    id: title
    objectName: "checklistTitle"

    property var entry: null

    topPadding: 5
    spacing: 0

    Label {
        objectName: "titleNumber"
        font.bold: true
        font.pixelSize: 18
        text: title.entry ? String(title.entry.Order + 1) : ""
    }
    Label {
        font.bold: true
        font.pixelSize: 18
        text: ". "
    }
    Label {
        objectName: "titleName"
        font.bold: true
        font.pixelSize: 18
        text: title.entry ? title.entry.Name : ""
    }
}
