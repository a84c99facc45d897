import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../../Shared/Controls"

// One photo of a checklist result, large, over the screen it was opened from: a grey backdrop
// (the backdrop and everything on it at opacity 0.8) whose tap closes the page, and a button
// below the photo that deletes it without a question. The photo is read once, when the page is
// made; every opening makes a new page.
Popup {
    id: page
    objectName: "checklistImagePage"

    property var vm
    // The photo the page shows, read once: closing clears the view model's selection while the
    // page is still on screen.
    property var image: null
    Component.onCompleted: image = vm ? vm.SelectedImage : null

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0

    Overlay.modal: Item {}
    background: Item {}

    contentItem: Item {
        objectName: "imageBackdrop"
        opacity: 0.8

        Rectangle {
            anchors.fill: parent
            color: AppResources.BaseGray
        }
        // A tap anywhere but on the delete button closes the page; the button takes its own taps.
        TapHandler {
            objectName: "backdropTap"
            onTapped: page.vm.CloseImageCommand.execute()
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 200
            spacing: 0

            Image {
                objectName: "shownImage"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.bottomMargin: 10
                Layout.alignment: Qt.AlignHCenter
                fillMode: Image.PreserveAspectFit
                source: page.image ? page.image.ImageUrl : ""
            }

            Button {
                objectName: "deleteImageButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 50
                padding: 0
                enabled: page.vm.RemoveImageCommand.canExecute
                onClicked: page.vm.removeImage(page.image)

                background: Rectangle {
                    color: "transparent"
                    border.color: "white"
                    border.width: 1
                }
                contentItem: RowLayout {
                    spacing: 6
                    GlyphIcon {
                        Layout.leftMargin: 10
                        Layout.alignment: Qt.AlignVCenter
                        glyph: "Delete"
                        size: 22
                        color: "white"
                    }
                    Label {
                        Layout.rightMargin: 10
                        Layout.alignment: Qt.AlignVCenter
                        color: "white"
                        text: Texts.get("ChecklistImagePageDelete")
                    }
                }
            }
        }
    }
}
