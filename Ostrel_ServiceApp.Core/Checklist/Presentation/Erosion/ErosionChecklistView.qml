pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../../Shared/Controls"

// The pane of an erosion entry: the entry's erosion labels, each with a switch that marks it
// done (a flip saves that line), and beside them the result's remark. Shown only for erosion
// entries.
Item {
    id: pane
    objectName: "erosionChecklistView"

    property var entry
    readonly property var result: entry ? entry.Result : null
    // Entry type 1 is an erosion entry.
    readonly property int erosionType: 1
    //! The photo view model for the strip (the one the normal pane shows too).
    property var imageViewModel: null
    //! Where the photo strip is loaded from (the frame passes it; empty: no strip).
    property url photoStripUrl

    signal remarkDone()

    visible: false
    onEntryChanged: if (entry) visible = entry.Type === erosionType

    GridLayout {
        anchors.fill: parent
        anchors.bottomMargin: 10
        columns: 2
        columnSpacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            Layout.rightMargin: 5
            radius: 0
            border.color: AppResources.BaseBorder
            color: "transparent"

            ListView {
                objectName: "erosionLines"
                anchors.fill: parent
                anchors.topMargin: 10
                clip: true
                model: pane.result ? pane.result.ErosionLabels : null
                delegate: Item {
                    id: line
                    required property var modelData
                    width: ListView.view.width
                    implicitHeight: Math.max(labelText.implicitHeight, doneSwitch.implicitHeight)

                    Label {
                        id: labelText
                        anchors.left: parent.left
                        anchors.leftMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        text: line.modelData.Label
                        font.pixelSize: 18
                    }
                    ColoredSwitch {
                        id: doneSwitch
                        objectName: "doneSwitch"
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        checked: line.modelData.IsDone
                        // Only the technician toggles; the line saves itself on the change.
                        onToggled: line.modelData.IsDone = checked
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            Layout.leftMargin: 5
            spacing: 0

            TextArea {
                objectName: "remark"
                Layout.fillWidth: true
                Layout.fillHeight: true
                font.pixelSize: 20
                wrapMode: TextEdit.Wrap
                placeholderText: pane.entry ? pane.entry.Annotation : ""
                text: pane.result ? pane.result.Text : ""
                // Only the technician's typing goes to the result: a rebind to another entry must
                // never write the old text into the new result.
                onTextChanged: if (activeFocus && pane.result) pane.result.Text = text
                onActiveFocusChanged: if (!activeFocus) pane.remarkDone()
            }
            Loader {
                objectName: "photoStrip"
                Layout.fillWidth: true
                source: pane.photoStripUrl
                onLoaded: if (item.hasOwnProperty("vm")) item.vm = Qt.binding(() => pane.imageViewModel)
            }
        }
    }
}
