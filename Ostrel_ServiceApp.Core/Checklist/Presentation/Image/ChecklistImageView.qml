pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../../Shared/Controls"

// The photo strip of a checklist entry: a round red add button, then the photos of the selected
// entry's result in a horizontal row, newest first. Every strip shows the one shared
// ChecklistImageViewModel, whatever pane hosts it.
RowLayout {
    id: strip
    objectName: "checklistImageView"

    property var vm

    RoundButton {
        objectName: "addImageButton"
        Layout.rightMargin: 10
        Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
        Layout.preferredWidth: 50
        Layout.preferredHeight: 50
        radius: 25
        padding: 0
        // The command ignores a tap while it runs, so the button keeps its colour meanwhile.
        onClicked: strip.vm.AddImageCommand.execute()

        background: Rectangle {
            radius: 25
            color: AppResources.BaseRed
            border.width: 1
        }
        contentItem: Item {
            GlyphIcon {
                anchors.centerIn: parent
                glyph: "Add"
                size: 22
                color: "white"
            }
        }
    }

    ListView {
        id: photos
        objectName: "imageList"
        Layout.fillWidth: true
        Layout.preferredHeight: 100
        Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
        orientation: ListView.Horizontal
        spacing: 5
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: strip.vm ? strip.vm.Images : null
        currentIndex: -1
        highlightFollowsCurrentItem: false

        delegate: Item {
            required property var modelData
            width: 100
            height: 100

            Image {
                anchors.fill: parent
                fillMode: Image.PreserveAspectFit
                asynchronous: false
                source: parent.modelData.ImageUrl
            }
            TapHandler {
                onTapped: strip.vm.showImage(parent.modelData)
            }
        }
    }
}
