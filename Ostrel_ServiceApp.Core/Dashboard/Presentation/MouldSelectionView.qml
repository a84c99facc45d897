pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../Shared/Controls"

// The mould list pane on the left of the dashboard: the logo header, the search box, the list of
// mould names and the button that creates a new mould, with a one-unit black line on its right.
// Bound to the one MouldSelectionViewModel; every time the pane shows, it reloads the moulds.
Rectangle {
    id: pane
    objectName: "mouldSelectionView"

    property var vm

    color: "white"

    function activate() {
        if (pane.vm && pane.visible)
            pane.vm.activate();
    }

    Component.onCompleted: activate()
    onVisibleChanged: activate()

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // The header (a tenth of the height, at least 80 units) with the logo.
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(80, pane.height * 0.1)
                color: AppResources.BaseGray

                Image {
                    anchors.fill: parent
                    anchors.margins: 20
                    source: "qrc:/Ostrel_ServiceApp/Core/Assets/logo.png"
                    fillMode: Image.PreserveAspectFit
                    horizontalAlignment: Image.AlignHCenter
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 10
                spacing: 0

                TextField {
                    id: search
                    objectName: "searchField"
                    Layout.fillWidth: true
                    placeholderText: Texts.get("MouldSearchMould")
                    rightPadding: clearButton.visible ? clearButton.width + 8 : leftPadding
                    text: pane.vm ? pane.vm.SearchTerm : ""
                    onTextChanged: if (pane.vm && pane.vm.SearchTerm !== text) pane.vm.SearchTerm = text

                    // The clear button, shown while the box has text.
                    ToolButton {
                        id: clearButton
                        objectName: "clearSearchButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: search.text.length > 0
                        text: "\u2715"
                        onClicked: search.text = ""
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    border.color: AppResources.BaseBorder
                    border.width: 1
                    radius: 0

                    ListView {
                        id: list
                        objectName: "mouldList"
                        anchors.fill: parent
                        anchors.margins: 1
                        clip: true
                        model: pane.vm ? pane.vm.FilteredMoulds : null
                        ScrollBar.vertical: ScrollBar {}

                        delegate: ItemDelegate {
                            id: row

                            required property var modelData

                            width: ListView.view.width
                            objectName: "mouldRow_" + row.modelData.OstrelId
                            // The selection stays shown when a reload (after a synchronisation)
                            // has put a new object of the selected mould into the list.
                            highlighted: pane.vm !== null && pane.vm.SelectedListMould === row.modelData
                            padding: 0
                            contentItem: Label {
                                padding: 10
                                font.pixelSize: 18
                                text: row.modelData.Name
                                elide: Text.ElideRight
                            }
                            onClicked: pane.vm.SelectedMould = row.modelData
                        }
                    }
                }

                Button {
                    objectName: "newMouldButton"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 50
                    text: Texts.get("MouldNewMould")
                    icon.source: "qrc:/Ostrel_ServiceApp/Icons/add.svg"
                    icon.width: 18
                    icon.height: 18
                    icon.color: "white"
                    palette.buttonText: "white"
                    Universal.foreground: "white"
                    background: Rectangle {
                        color: AppResources.BaseRed
                    }
                    enabled: pane.vm !== null && pane.vm.CreateMouldCommand.canExecute
                    onClicked: pane.vm.CreateMouldCommand.execute()
                }
            }
        }

        // The line between the pane and the right-hand side.
        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: "black"
        }
    }
}
