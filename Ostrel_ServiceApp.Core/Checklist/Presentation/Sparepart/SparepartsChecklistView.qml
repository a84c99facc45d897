pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../../Shared/Controls"

// The pane of a spare-parts entry: a search box over the mould's spare-part list and the grid of
// the parts that match, where only the amount can be typed (whole numbers). An amount is stored
// when its edit ends, also when the focus leaves the grid or the pane is rebound or hidden.
Item {
    id: pane
    objectName: "sparepartsChecklistView"

    property var entry: null
    readonly property var result: entry ? entry.Result : null

    // Spare parts (2); keeps its visibility while no entry is selected.
    visible: false

    onEntryChanged: {
        grid.commitEditor()
        if (entry)
            visible = entry.Type === 2
    }
    onVisibleChanged: if (!visible) grid.commitEditor()

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: 10
        spacing: 0

        TextField {
            id: search
            objectName: "sparepartsSearch"
            Layout.preferredWidth: 400
            Layout.alignment: Qt.AlignLeft
            placeholderText: Texts.get("SparepartsSearchPlaceholder")
            text: pane.result ? pane.result.SparepartsSearchTerm : ""
            rightPadding: clear.visible ? clear.width + 8 : padding
            onTextEdited: if (pane.result) pane.result.SparepartsSearchTerm = text

            // The clear button, shown while the box has text (also without the focus, which a
            // press on the button itself takes).
            ToolButton {
                id: clear
                objectName: "sparepartsSearchClear"
                visible: search.text.length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                onClicked: {
                    search.clear()
                    if (pane.result)
                        pane.result.SparepartsSearchTerm = ""
                }
            }
        }

        DataGrid {
            id: grid
            objectName: "sparepartsGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: pane.result ? pane.result.SparepartsGrid : null
            columnSizes: ["fit", "star", "fit", "fit", "fit", "fit", "fit", "fit", "fit", "fit", "header"]
            validator: IntValidator {}
        }
    }
}
