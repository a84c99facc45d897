pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../Shared/Controls"

// The checklist work area of a stored mould: the picker of the mould's checklists over the strip
// of the chosen checklist's entries, the selected entry's title (with the yes/no switch for normal
// entries), its text, the pane of its type, and the skip and finish buttons. While the mould has
// no checklist a white hint covers everything. Bound to the one ChecklistProgressViewModel.
//
// The entry panes are created once, one per pane name of the view model's pane rule, each loaded
// from "<name>ChecklistView.qml" beside this file; every pane gets the selected entry and shows itself for its types.
Item {
    id: view
    objectName: "checklistProgressView"

    property var vm: null
    //! The photo view model handed to the panes that show photos.
    property var imageViewModel: null

    readonly property var entry: vm ? vm.SelectedChecklistEntry : null
    readonly property int entryType: entry ? entry.Type : -1
    readonly property bool hasChecklist: vm !== null && vm.SelectedChecklist !== null
    readonly property bool isPdf: entryType === 7

    ColumnLayout {
        objectName: "mainGrid"
        anchors.fill: parent
        // Under the hint the controls still show the previous mould's entry: they take no input,
        // and a remark editor that had the focus lets it go.
        enabled: view.hasChecklist
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 20
        spacing: 0

        // Row 0: the strip below a 40-unit band that the picker lies over, and under the strip
        // the room of its scroll bar.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 40 + 10 + 80 + stripScrollBar.implicitHeight

            Item {
                objectName: "stripArea"
                anchors.fill: parent
                anchors.topMargin: 40
                visible: view.hasChecklist

                Rectangle {
                    objectName: "stripBar"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.leftMargin: 5
                    anchors.rightMargin: 5
                    anchors.topMargin: 28
                    height: 5
                    color: AppResources.BaseBeige
                }

                ListView {
                    id: strip
                    objectName: "entryStrip"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.topMargin: 10
                    height: 80
                    orientation: ListView.Horizontal
                    clip: true
                    interactive: overflows
                    model: view.hasChecklist ? view.vm.SelectedChecklist.Entries : null
                    ScrollBar.horizontal: stripScrollBar
                    delegate: ChecklistEntryStripItem {
                        required property var modelData
                        entry: modelData
                        frame: view.vm
                    }

                    readonly property bool overflows: contentWidth > width

                    // The wheel turns the strip sideways, a notch by one item; a touchpad's
                    // sideways swipe moves it by its own distance.
                    WheelHandler {
                        objectName: "entryStripWheel"
                        target: null
                        onWheel: event => {
                            const pixels = Math.abs(event.pixelDelta.x) > Math.abs(event.pixelDelta.y)
                                    ? event.pixelDelta.x : event.pixelDelta.y
                            const angle = Math.abs(event.angleDelta.x) > Math.abs(event.angleDelta.y)
                                    ? event.angleDelta.x : event.angleDelta.y
                            const step = pixels !== 0 ? pixels : angle / 120 * 150
                            const last = strip.originX + Math.max(0, strip.contentWidth - strip.width)
                            strip.contentX = Math.max(strip.originX, Math.min(last, strip.contentX - step))
                        }
                    }
                }

                // Below the items, shown for as long as they are wider than the strip.
                ScrollBar {
                    id: stripScrollBar
                    objectName: "entryStripScrollBar"
                    anchors.left: strip.left
                    anchors.right: strip.right
                    anchors.top: strip.bottom
                    orientation: Qt.Horizontal
                    policy: strip.overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }
            }

            ComboBox {
                id: picker
                objectName: "checklistPicker"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                width: 500
                model: view.vm ? view.vm.Checklist : null
                textRole: "Name"
                displayText: view.hasChecklist ? view.vm.SelectedChecklist.Name : ""
                contentItem: Label {
                    leftPadding: 10
                    rightPadding: picker.indicator.width + 10
                    text: picker.displayText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                delegate: ItemDelegate {
                    required property var modelData
                    width: ListView.view.width
                    text: modelData ? modelData.Name : ""
                    highlighted: ListView.isCurrentItem
                }
                currentIndex: view.vm && view.hasChecklist ? view.vm.Checklist.indexOf(view.vm.SelectedChecklist) : -1
                onActivated: index => { if (view.vm) view.vm.SelectedChecklist = view.vm.Checklist.at(index) }
            }
        }

        // Row 1: the title and, for normal entries, the yes/no switch.
        RowLayout {
            Layout.topMargin: 10
            spacing: 0

            ChecklistTitleView {
                Layout.rightMargin: 10
                visible: view.hasChecklist
                entry: view.entry
            }

            RowLayout {
                objectName: "switchRow"
                Layout.topMargin: 5
                spacing: 0
                visible: view.entryType === 0

                Switch {
                    id: answer
                    objectName: "resultSwitch"
                    Layout.rightMargin: 10
                    checked: view.entry && view.entry.Result ? view.entry.Result.SwitchResult : false
                    // Only the technician's toggle saves: a rebind to another entry stores nothing.
                    onToggled: {
                        if (!view.entry || !view.entry.Result)
                            return
                        view.entry.Result.SwitchResult = checked
                        view.vm.SaveSwitchResult()
                    }
                    indicator: Rectangle {
                        objectName: "resultSwitchTrack"
                        implicitWidth: 44
                        implicitHeight: 22
                        x: answer.leftPadding
                        y: (answer.height - height) / 2
                        radius: 11
                        readonly property color stateColor: answer.checked ? AppResources.BaseGreen : AppResources.BaseRed
                        color: stateColor
                        border.color: stateColor
                        Rectangle {
                            x: answer.checked ? parent.width - width - 3 : 3
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            radius: 8
                            color: "white"
                        }
                    }
                }
                Label {
                    objectName: "switchLabel"
                    font.pixelSize: 18
                    text: view.entry ? view.entry.SwitchLabel : ""
                }
            }
        }

        // Row 2: the entry's text above the pane of its type.
        Label {
            objectName: "entryText"
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            font.pixelSize: 20
            wrapMode: Text.Wrap
            visible: !view.isPdf
            text: view.entry ? view.entry.Text : ""
        }

        Item {
            objectName: "paneCell"
            Layout.fillWidth: true
            Layout.fillHeight: true

            NormalChecklistView {
                anchors.fill: parent
                entry: view.entry
                imageViewModel: view.imageViewModel
                photoStripUrl: view.vm ? view.vm.PhotoStripUrl : ""
                onRemarkDone: if (view.vm) view.vm.SaveRemark()
            }

            // The panes of the other types, created once each and only rebound afterwards.
            Repeater {
                model: ["Erosion", "Measurement", "Layer", "Spareparts", "Pressure"]
                delegate: Loader {
                    required property string modelData
                    objectName: modelData.toLowerCase() + "PaneSlot"
                    anchors.fill: parent
                    source: view.vm ? view.vm.PaneUrl(modelData) : ""
                    onLoaded: {
                        if (item.hasOwnProperty("entry"))
                            item.entry = Qt.binding(() => view.entry)
                        if (item.hasOwnProperty("imageViewModel"))
                            item.imageViewModel = Qt.binding(() => view.imageViewModel)
                        if (item.hasOwnProperty("frame"))
                            item.frame = Qt.binding(() => view.vm)
                        if (item.hasOwnProperty("photoStripUrl"))
                            item.photoStripUrl = Qt.binding(() => view.vm ? view.vm.PhotoStripUrl : "")
                        if (item.hasOwnProperty("remarkDone"))
                            item.remarkDone.connect(() => { if (view.vm) view.vm.SaveRemark() })
                    }
                }
            }
        }

        // Row 3: skip and finish, side by side at the middle.
        RowLayout {
            objectName: "actionBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            Layout.fillHeight: false
            spacing: 0
            visible: !view.isPdf

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                ActionButton {
                    objectName: "skipButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 5
                    anchors.verticalCenter: parent.verticalCenter
                    command: view.vm ? view.vm.SkipChecklistEntryCommand : null
                    fill: AppResources.BaseOrange
                    glyph: "Skip"
                    glyphSize: 18
                    label: Texts.get("ChecklistEntrySkip")
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                ActionButton {
                    objectName: "finishButton"
                    anchors.left: parent.left
                    anchors.leftMargin: 5
                    anchors.verticalCenter: parent.verticalCenter
                    command: view.vm ? view.vm.FinishChecklistEntryCommand : null
                    fill: AppResources.BaseGreen
                    glyph: "Check"
                    glyphSize: 22
                    label: Texts.get("ChecklistEntryFinish")
                }
            }
        }
    }

    component ActionButton: Button {
        id: button
        property var command: null
        property color fill
        property string glyph
        property int glyphSize: 20
        property string label

        width: 200
        height: 50
        enabled: command !== null && command.canExecute
        onClicked: if (command) command.execute()
        background: Rectangle {
            color: button.fill
            opacity: button.enabled ? 1.0 : 0.5
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 6
                GlyphIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: button.glyph
                    size: button.glyphSize
                    color: "white"
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    color: "white"
                    text: button.label
                }
            }
        }
    }

    // The hint while the mould has no checklist, over everything; it takes every tap and scroll.
    Rectangle {
        objectName: "noChecklistOverlay"
        anchors.fill: parent
        color: "white"
        visible: !view.hasChecklist

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }

        Row {
            anchors.centerIn: parent
            spacing: 6

            GlyphIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: "Info"
                size: 20
                color: AppResources.BaseBlue
            }
            Label {
                objectName: "noChecklistText"
                anchors.verticalCenter: parent.verticalCenter
                bottomPadding: 2
                font.pixelSize: 18
                color: AppResources.BaseGray
                text: Texts.get("ChecklistNull")
            }
        }
    }
}
