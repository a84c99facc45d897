import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "../../../Shared/Controls"

// The pane of a hardness or board-thickness entry: on the left the hardness scale (hardness
// only) and the entry's picture, on the right the comparison of every series of the entry's type
// in the mould, with only the entry's own column editable. Rebuilt on every rebind.
Item {
    id: pane
    objectName: "measurementChecklistView"

    property var entry: null
    readonly property var result: entry ? entry.Result : null
    readonly property var measurement: result ? result.Measurement : null
    readonly property bool isHardness: entry !== null && entry.Type === 3

    // Hardness (3) and board thickness (5); keeps its visibility while no entry is selected.
    visible: false

    function rebuild() {
        grid.commitEditor()
        if (visible && measurement)
            measurement.BuildComparison()
    }
    onEntryChanged: {
        if (entry)
            visible = entry.Type === 3 || entry.Type === 5
        rebuild()
    }
    onMeasurementChanged: rebuild()
    onVisibleChanged: if (visible) rebuild(); else grid.commitEditor()

    RowLayout {
        anchors.fill: parent
        anchors.bottomMargin: 10
        spacing: 10

        ColumnLayout {
            Layout.preferredWidth: (pane.width - 10) / 2
            Layout.maximumWidth: (pane.width - 10) / 2
            Layout.fillHeight: true
            spacing: 0

            ColumnLayout {
                objectName: "dropDownStack"
                visible: pane.isHardness
                Layout.alignment: Qt.AlignLeft
                Layout.bottomMargin: 10
                spacing: 0
                Label {
                    objectName: "hardnessCaption"
                    text: pane.measurement ? pane.measurement.LabelDropdown : ""
                    font.pixelSize: 16
                }
                SuggestComboBox {
                    objectName: "hardnessChoice"
                    Layout.preferredWidth: 400
                    Layout.minimumWidth: 400
                    Layout.preferredHeight: 38
                    Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                    model: pane.measurement ? pane.measurement.Dropdown : null
                    selected: pane.measurement ? pane.measurement.SelectedDropdown : null
                    onChosen: option => { if (pane.measurement) pane.measurement.SelectedDropdown = option; }
                }
            }

            // The entry's reference picture, fitted and start-aligned.
            Image {
                objectName: "entryPicture"
                Layout.fillWidth: true
                Layout.fillHeight: true
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignLeft
                verticalAlignment: Image.AlignTop
                source: pane.entry && pane.entry.Image ? pane.entry.Image.ImageUrl : ""
            }
        }

        DataGrid {
            id: grid
            objectName: "measurementGrid"
            Layout.preferredWidth: (pane.width - 10) / 2
            Layout.maximumWidth: (pane.width - 10) / 2
            Layout.fillHeight: true
            model: pane.measurement ? pane.measurement.Comparison : null
            columnSizes: ["header"]
        }
    }
}
