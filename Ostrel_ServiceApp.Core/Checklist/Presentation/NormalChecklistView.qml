import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The pane of a normal entry: a free-text remark for the entry's result, with the entry's
// annotation as placeholder, above the photo strip. It shows itself only for normal entries and
// keeps its visibility while there is no entry. Typing writes the remark into the result at once;
// the frame stores it (`remarkDone` when the editor lets go of it).
Item {
    id: pane
    objectName: "normalPane"

    property var entry: null
    //! The photo view model for the strip.
    property var imageViewModel: null
    //! Where the photo strip is loaded from (the frame passes it; empty: no strip).
    property url photoStripUrl

    signal remarkDone()

    visible: false
    onEntryChanged: if (entry) visible = entry.Type === 0

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TextArea {
            id: remark
            objectName: "remarkEditor"
            Layout.fillWidth: true
            Layout.fillHeight: true
            font.pixelSize: 20
            wrapMode: TextEdit.Wrap
            placeholderText: pane.entry ? pane.entry.Annotation : ""
            text: pane.entry && pane.entry.Result ? pane.entry.Result.Text : ""
            // Only the technician's typing goes to the result: a rebind to another entry must
            // never write the old text into the new result.
            onTextChanged: {
                if (activeFocus && pane.entry && pane.entry.Result)
                    pane.entry.Result.Text = text
            }
            onActiveFocusChanged: if (!activeFocus) pane.remarkDone()
        }

        // The photo strip, once the application has one.
        Loader {
            objectName: "photoStrip"
            Layout.fillWidth: true
            source: pane.photoStripUrl
            onLoaded: if (item.hasOwnProperty("vm")) item.vm = Qt.binding(() => pane.imageViewModel)
        }
    }
}
