import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../Shared/Controls"

// The mould detail pane on the right of the dashboard: a header bar for the selected mould with
// the switch between the mould information form and the checklist frame (for a stored mould
// only), and below it the one or the other; a hint covers the pane until a mould is selected.
// Bound to the one MouldDetailViewModel. The form and the checklist frame sit in their slots
// (mouldInfoSlot, checklistSlot), each bound to its own view model.
Rectangle {
    id: pane
    objectName: "mouldDetailView"

    property var vm
    //! Where the mould information form and the checklist frame go.
    readonly property alias mouldInfoSlot: mouldInfoSlot
    readonly property alias checklistSlot: checklistSlot

    color: "white"

    Rectangle {
        anchors.fill: parent
        border.color: "black"
        border.width: 1
        radius: 1
        color: "transparent"

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 1
            spacing: 0

            Rectangle {
                objectName: "detailHeader"
                Layout.fillWidth: true
                Layout.bottomMargin: 10
                implicitHeight: header.implicitHeight
                color: AppResources.BaseGray

                RowLayout {
                    id: header
                    width: parent.width
                    spacing: 0

                    Label {
                        objectName: "headerLabel"
                        padding: 20
                        font.pixelSize: 18
                        color: "white"
                        text: pane.vm ? pane.vm.HeaderText : ""
                    }

                    Item {
                        Layout.fillWidth: true
                    }

                    Button {
                        objectName: "switchViewsButton"
                        Layout.rightMargin: 20
                        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                        visible: pane.vm !== null && pane.vm.CanSwitchViews
                        text: Texts.get("MouldDetailsSwitch")
                        icon.source: "qrc:/Ostrel_ServiceApp/Icons/switch.svg"
                        icon.width: 18
                        icon.height: 18
                        icon.color: "white"
                        palette.buttonText: "white"
                        Universal.foreground: "white"
                        background: Rectangle {
                            color: "transparent"
                            border.color: "white"
                            border.width: 1
                        }
                        onClicked: pane.vm.SwitchViewsCommand.execute()
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Item {
                    id: mouldInfoSlot
                    objectName: "mouldInfoSlot"
                    anchors.fill: parent
                    visible: pane.vm !== null && pane.vm.IsMouldInfoOpen

                    MouldInfoView {
                        anchors.fill: parent
                        vm: pane.vm ? pane.vm.MouldInfo : null
                    }
                }

                Item {
                    id: checklistSlot
                    objectName: "checklistSlot"
                    anchors.fill: parent
                    visible: pane.vm !== null && !pane.vm.IsMouldInfoOpen
                }
            }
        }
    }

    // The hint while no mould is selected, over everything else.
    Rectangle {
        objectName: "noMouldPlaceholder"
        anchors.fill: parent
        color: "white"
        visible: pane.vm === null || pane.vm.Mould === null

        RowLayout {
            anchors.centerIn: parent
            spacing: 6

            GlyphIcon {
                Layout.alignment: Qt.AlignVCenter
                glyph: "Info"
                size: 20
                color: AppResources.BaseBlue
            }

            Label {
                objectName: "noMouldText"
                Layout.alignment: Qt.AlignVCenter
                bottomPadding: 2
                font.pixelSize: 18
                color: AppResources.BaseGray
                text: Texts.get("MouldNull")
            }
        }
    }
}
