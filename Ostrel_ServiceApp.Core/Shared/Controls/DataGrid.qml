pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// An editable grid over a sortable table model (a GridSortModel): a header row whose taps sort
// by that column, one selected row, read-only cells as centred labels (shaded where the model
// gives a colour), and editable cells that open a text field on a tap with all text selected.
// The edit ends on Enter or when the field loses the focus and goes to the model's CommitEdit
// with the cell's own row, so a sort never redirects it. Column sizes per column: "fit" (header
// or widest cell), "header" (header only) and "star" (the stars share what is left); the columns
// always fit the grid's width, and a text that does not fit its cell ends with "…" and shows whole
// on hover. The arrow keys move the current cell and Enter edits it.
Item {
    id: grid

    property var model: null
    property var columnSizes: []
    property var validator: null
    property int sortColumn: -1
    property int sortOrder: Qt.AscendingOrder
    property int currentRow: -1
    property int currentColumn: -1
    property int rowHeight: 40
    property int headerHeight: 40
    property int revision: 0
    readonly property alias editor: editor
    readonly property alias table: table

    // Ends an open edit and stores it (before the pane is rebound or hidden).
    function commitEditor() {
        editor.commit()
    }

    // Opens the editor on the current cell when its column can be edited.
    function editCurrent() {
        const cell = table.itemAtCell(Qt.point(currentColumn, currentRow))
        if (cell && cell.editable)
            editor.open(cell)
    }

    //! The header of the column as shown, with the mark of the sort order on the sorted column.
    function headerText(column) {
        return (model ? model.HeaderText(column) : "")
                + (sortColumn === column ? (sortOrder === Qt.AscendingOrder ? " ▲" : " ▼") : "")
    }

    function sizeOf(column) {
        return column < columnSizes.length ? columnSizes[column] : "star"
    }

    FontMetrics { id: metrics; font.pixelSize: 15 }
    FontMetrics { id: boldMetrics; font.pixelSize: 15; font.bold: true }

    // The width a cell needs for the text: the text and the labels' padding of 6 on each side,
    // with a little room to spare.
    function textWidth(text, bold) {
        var m = bold ? boldMetrics : metrics
        return Math.ceil(m.advanceWidth(text === undefined || text === null ? "" : String(text))) + 16
    }

    // The widths of the columns, which together never exceed the grid's width. Each column
    // first asks for its natural width: "header" its header, "fit" the wider of header and
    // cells, "star" the same. When these fit, the star columns share what is left. When they do
    // not, the widest columns give way first: every column keeps its natural width up to a common
    // limit (twice that limit for a star column, the main text), never less than its header
    // unless the headers alone are too wide; "header" columns always keep theirs, so an editable
    // amount never leaves the view. What is cut ends with "…" and shows whole on hover.
    function computeWidths() {
        var dummy = revision
        var result = []
        if (!model)
            return result
        var columns = model.columnCount()
        var natural = []
        var least = []
        var weight = []
        var fixedWidth = 0
        var naturalWidth = 0
        var stars = 0
        for (var c = 0; c < columns; ++c) {
            var size = sizeOf(c)
            var header = textWidth(headerText(c), model.HeaderBold(c))
            var w = header
            if (size !== "header") {
                for (var r = 0; r < model.rowCount(); ++r)
                    w = Math.max(w, textWidth(model.data(model.index(r, c)), false))
            }
            natural.push(w)
            least.push(size === "header" ? w : header)
            weight.push(size === "header" ? 0 : size === "star" ? 2 : 1)
            if (size === "header")
                fixedWidth += w
            if (size === "star")
                ++stars
            naturalWidth += w
        }
        if (naturalWidth <= width) {
            // Room to spare: the star columns share it.
            var spare = width - naturalWidth
            for (var s = 0; s < columns; ++s)
                result.push(Math.floor(natural[s] + (weight[s] === 2 ? spare / stars : 0)))
            return result
        }
        var room = Math.max(0, width - fixedWidth)
        var leastWidth = 0
        for (var l = 0; l < columns; ++l)
            leastWidth += weight[l] > 0 ? least[l] : 0
        // Headers alone too wide: they give way in proportion.
        var scale = leastWidth > room ? room / leastWidth : 1
        var floor = function (i) { return least[i] * scale }
        var widthAt = function (limit) {
            var sum = 0
            for (var i = 0; i < columns; ++i) {
                if (weight[i] > 0)
                    sum += Math.max(floor(i), Math.min(natural[i], weight[i] * limit))
            }
            return sum
        }
        var low = 0
        var high = width
        for (var step = 0; step < 30; ++step) {
            var middle = (low + high) / 2
            if (widthAt(middle) > room)
                high = middle
            else
                low = middle
        }
        for (var k = 0; k < columns; ++k)
            result.push(Math.floor(weight[k] > 0 ? Math.max(floor(k), Math.min(natural[k], weight[k] * low)) : natural[k]))
        return result
    }

    property var widths: computeWidths()
    onWidthsChanged: table.forceLayout()

    Connections {
        target: grid.model
        function onModelReset() { editor.close(); grid.currentRow = -1; grid.currentColumn = -1; grid.revision++ }
        function onRowsInserted() { grid.revision++ }
        function onRowsRemoved() { editor.close(); grid.revision++ }
        function onLayoutChanged() { editor.close(); grid.revision++ }
        function onDataChanged() { grid.revision++ }
    }
    onModelChanged: { editor.close(); currentRow = -1; currentColumn = -1; sortColumn = -1; revision++ }

    Rectangle {
        id: header
        objectName: "gridHeader"
        width: parent.width
        height: grid.headerHeight
        color: "#f0f0f0"
        clip: true

        Row {
            x: -table.contentX
            Repeater {
                model: grid.model ? grid.widths.length : 0
                delegate: Rectangle {
                    required property int index
                    objectName: "gridHeaderCell" + index
                    width: grid.widths[index] || 0
                    height: header.height
                    color: "transparent"
                    border.color: "#d0d0d0"
                    ElidedLabel {
                        anchors.fill: parent
                        leftPadding: 6
                        rightPadding: 6
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: (grid.revision, grid.headerText(parent.index))
                        font.pixelSize: 15
                        font.bold: (grid.revision, grid.model ? grid.model.HeaderBold(parent.index) : false)
                    }
                    TapHandler {
                        onTapped: {
                            grid.commitEditor()
                            grid.sortOrder = grid.sortColumn === parent.index && grid.sortOrder === Qt.AscendingOrder
                                    ? Qt.DescendingOrder : Qt.AscendingOrder
                            grid.sortColumn = parent.index
                            grid.model.sort(parent.index, grid.sortOrder)
                        }
                    }
                }
            }
        }
    }

    TableView {
        id: table
        objectName: "gridTable"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // The columns share the width: a sideways drag would only hide some of them.
        flickableDirection: contentWidth > width + 1 ? Flickable.AutoFlickDirection : Flickable.VerticalFlick
        model: grid.model
        columnWidthProvider: function (column) { return grid.widths[column] || 0 }
        rowHeightProvider: function () { return grid.rowHeight }
        focus: true
        ScrollBar.vertical: ScrollBar {}

        Keys.onUpPressed: grid.currentRow = Math.max(0, grid.currentRow - 1)
        Keys.onDownPressed: grid.currentRow = Math.min(table.rows - 1, grid.currentRow + 1)
        Keys.onLeftPressed: grid.currentColumn = Math.max(0, grid.currentColumn - 1)
        Keys.onRightPressed: grid.currentColumn = Math.min(table.columns - 1, grid.currentColumn + 1)
        Keys.onReturnPressed: grid.editCurrent()
        Keys.onEnterPressed: grid.editCurrent()

        delegate: Rectangle {
            id: cell
            required property var display
            required property bool editable
            required property string cellColor
            required property int row
            required property int column
            objectName: "cell_" + row + "_" + column
            implicitHeight: grid.rowHeight
            color: row === grid.currentRow ? "#cfe3f7" : (cellColor !== "" ? cellColor : "white")
            readonly property bool isCurrent: row === grid.currentRow && column === grid.currentColumn
            border.color: isCurrent ? "#445afc" : "#d0d0d0"
            border.width: isCurrent ? 2 : 1

            ElidedLabel {
                anchors.fill: parent
                leftPadding: 6
                rightPadding: 6
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 15
                text: cell.display === undefined || cell.display === null ? "" : cell.display
            }
            TapHandler {
                onTapped: {
                    grid.commitEditor()
                    grid.currentRow = cell.row
                    grid.currentColumn = cell.column
                    table.forceActiveFocus()
                    if (cell.editable)
                        editor.open(cell)
                }
            }
        }

        TextField {
            id: editor
            objectName: "gridEditor"
            visible: false
            z: 2
            property int row: -1
            property int column: -1
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 15
            validator: grid.validator
            parent: table.contentItem

            function open(cell) {
                row = cell.row
                column = cell.column
                x = cell.x
                y = cell.y
                width = cell.width
                height = cell.height
                text = cell.display === undefined || cell.display === null ? "" : String(cell.display)
                visible = true
                forceActiveFocus()
                selectAll()
            }
            // Stores what was typed into the edited cell, once. The table is a focus scope: the
            // editor gives up its focus there, so the table itself takes the keys again.
            function commit() {
                if (!visible)
                    return
                visible = false
                focus = false
                if (grid.model && row >= 0)
                    grid.model.CommitEdit(row, column, text)
                row = -1
            }
            function close() {
                visible = false
                focus = false
                row = -1
            }
            onEditingFinished: commit()
            // Enter stores the edit and hands the keys back to the cells.
            Keys.onReturnPressed: finish()
            Keys.onEnterPressed: finish()
            function finish() {
                commit()
                table.forceActiveFocus()
            }
            onActiveFocusChanged: if (!activeFocus) commit()
        }
    }
}
