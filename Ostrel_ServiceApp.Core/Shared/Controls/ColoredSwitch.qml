import QtQuick
import QtQuick.Controls
import Ostrel_ServiceApp.Core

// A switch with a white thumb on a green track when on and on a red track when off. `toggled`
// comes only from the technician's tap or swipe, never from a changed binding.
Switch {
    id: control

    property color onColor: AppResources.BaseGreen
    property color offColor: AppResources.BaseRed

    indicator: Rectangle {
        implicitWidth: 48
        implicitHeight: 24
        x: control.leftPadding + control.availableWidth - width
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: control.checked ? control.onColor : control.offColor
        border.color: color

        Rectangle {
            x: control.checked ? parent.width - width - 3 : 3
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 9
            color: "white"
        }
    }
}
