import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core

// The error popup over the current page: "Fehler!" and the text of its ErrorPopupViewModel, on a
// dimmed overlay that a tap does not close. The close button and Escape go back through the view
// model's command, which is how a popup page is removed.
Popup {
    id: popup
    objectName: "errorPopup"

    property var vm

    // The page's background resource; the colour dictionaries have no such key, white serves.
    readonly property color mainBackgroundColor: AppResources.BaseWhite

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    width: parent ? parent.width - 200 : 0
    height: parent ? parent.height - 200 : 0
    padding: 10

    Overlay.modal: Rectangle {
        color: "#80000000"
    }

    enter: Transition {
        NumberAnimation { property: "scale"; from: 1.2; to: 1.0; duration: 400; easing.type: Easing.OutSine }
        NumberAnimation { property: "opacity"; from: 0.0; to: 1.0; duration: 400; easing.type: Easing.OutSine }
    }
    exit: Transition {
        NumberAnimation { property: "scale"; from: 1.0; to: 0.8; duration: 300; easing.type: Easing.InSine }
        NumberAnimation { property: "opacity"; from: 1.0; to: 0.0; duration: 300; easing.type: Easing.InSine }
    }

    background: Rectangle {
        color: popup.mainBackgroundColor
    }

    contentItem: ColumnLayout {
        spacing: 0
        focus: true
        Keys.onEscapePressed: popup.vm.closeCommand.execute()

        Label {
            Layout.margins: 5
            text: "Fehler!"
            font.pixelSize: 18
            verticalAlignment: Text.AlignVCenter
        }

        Label {
            objectName: "errorMessageLabel"
            Layout.fillWidth: true
            Layout.leftMargin: 5
            Layout.rightMargin: 5
            topPadding: 10
            bottomPadding: 10
            text: popup.vm.errorMessage
            font.pixelSize: 18
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
        }

        Item {
            Layout.fillHeight: true
        }

        Button {
            objectName: "closeButton"
            Layout.alignment: Qt.AlignRight
            Layout.margins: 5
            text: "Schließen"
            enabled: popup.vm.closeCommand.canExecute
            onClicked: popup.vm.closeCommand.execute()
        }
    }
}
