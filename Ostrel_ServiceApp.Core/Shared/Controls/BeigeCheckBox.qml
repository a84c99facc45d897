import QtQuick
import QtQuick.Controls
import Ostrel_ServiceApp.Core

// A check box drawn in the application's beige whether checked or not.
CheckBox {
    id: box

    property color boxColor: AppResources.BaseBeige

    indicator: Rectangle {
        implicitWidth: 28
        implicitHeight: 28
        x: box.leftPadding
        y: box.topPadding + (box.availableHeight - height) / 2
        color: "transparent"
        border.color: box.boxColor
        border.width: 2

        Rectangle {
            anchors.fill: parent
            anchors.margins: 6
            color: box.boxColor
            visible: box.checked
        }
    }
}
