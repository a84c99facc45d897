pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../../Shared/Controls"

// The pane of a layer measurement: beside the entry's picture, the top list decides whether the
// measurement has a right side; the left column (always shown) and the right column each hold a
// list and three values in millimetres. Shown only for layer entries; every change reaches the
// entry's layer view model, which saves itself.
Item {
    id: pane
    objectName: "layerChecklistView"

    property var entry
    readonly property var layerResult: entry && entry.Result ? entry.Result.Layer : null
    // Entry type 4 is a layer measurement.
    readonly property int layerType: 4
    readonly property bool showsRightSide: layerResult !== null && layerResult.SelectedDropdownTop !== null
                                           && layerResult.SelectedDropdownTop.HasRightSide

    visible: false
    onEntryChanged: if (entry) visible = entry.Type === layerType

    // One of the three value stacks of a side: its caption above its box.
    component ValueStack: ColumnLayout {
        id: stack
        property var side
        property int position
        Layout.fillWidth: true
        Layout.bottomMargin: stack.position < 2 ? 10 : 0
        spacing: 0
        Label { text: stack.side.captions[stack.position] || ""; font.pixelSize: 16 }
        NumericTextBox {
            objectName: stack.side.name + "Value" + stack.position
            Layout.fillWidth: true
            decimals: 3
            unit: Texts.get("LayerInputUnit")
            value: pane.layerResult ? pane.layerResult[stack.side.valueNames[stack.position]] : undefined
            onCommitted: number => { if (pane.layerResult) pane.layerResult[stack.side.valueNames[stack.position]] = number; }
        }
    }
    component SideColumn: ColumnLayout {
        id: side
        property string name
        property string listCaption
        property var options
        property var selected
        property var captions: []
        property var valueNames: []
        signal optionChosen(var option)

        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 10
            spacing: 0
            Label { text: side.listCaption; font.pixelSize: 16 }
            SuggestComboBox {
                objectName: side.name + "List"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                model: side.options
                selected: side.selected
                onChosen: option => side.optionChosen(option)
            }
        }
        ValueStack { side: side; position: 0 }
        ValueStack { side: side; position: 1 }
        ValueStack { side: side; position: 2 }
        // The last stack takes the remaining height.
        Item { Layout.fillHeight: true }
    }

    GridLayout {
        anchors.fill: parent
        anchors.bottomMargin: 10
        columns: 2
        columnSpacing: 0

        // The entry's reference picture, fitted and start-aligned.
        Image {
            objectName: "entryPicture"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            verticalAlignment: Image.AlignTop
            source: pane.entry && pane.entry.Image ? pane.entry.Image.ImageUrl : ""
        }

        GridLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            columns: 2
            columnSpacing: 0
            rowSpacing: 0

            SuggestComboBox {
                objectName: "topList"
                Layout.row: 0
                Layout.column: 0
                Layout.fillWidth: true
                Layout.rightMargin: 5
                Layout.bottomMargin: 10
                Layout.alignment: Qt.AlignTop
                model: pane.layerResult ? pane.layerResult.DropdownTop : null
                selected: pane.layerResult ? pane.layerResult.SelectedDropdownTop : null
                onChosen: option => { if (pane.layerResult) pane.layerResult.SelectedDropdownTop = option; }
            }

            SideColumn {
                objectName: "leftColumn"
                name: "left"
                Layout.row: 1
                Layout.column: 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.rightMargin: 5
                listCaption: pane.layerResult ? pane.layerResult.LabelDropdownLeft : ""
                options: pane.layerResult ? pane.layerResult.DropdownLeft : null
                selected: pane.layerResult ? pane.layerResult.SelectedDropdownLeft : null
                captions: pane.layerResult ? [pane.layerResult.LabelInputLeft0, pane.layerResult.LabelInputLeft1, pane.layerResult.LabelInputLeft2] : []
                valueNames: ["ValueLeft0", "ValueLeft1", "ValueLeft2"]
                onOptionChosen: option => { if (pane.layerResult) pane.layerResult.SelectedDropdownLeft = option; }
            }

            SideColumn {
                objectName: "rightColumn"
                name: "right"
                visible: pane.showsRightSide
                Layout.row: 1
                Layout.column: 1
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 5
                listCaption: pane.layerResult ? pane.layerResult.LabelDropdownRight : ""
                options: pane.layerResult ? pane.layerResult.DropdownRight : null
                selected: pane.layerResult ? pane.layerResult.SelectedDropdownRight : null
                captions: pane.layerResult ? [pane.layerResult.LabelInputRight0, pane.layerResult.LabelInputRight1, pane.layerResult.LabelInputRight2] : []
                valueNames: ["ValueRight0", "ValueRight1", "ValueRight2"]
                onOptionChosen: option => { if (pane.layerResult) pane.layerResult.SelectedDropdownRight = option; }
            }
        }
    }
}
