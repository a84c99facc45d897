import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core

// The frame of the login and synchronisation pages: a grey panel on the left with the title in
// red and the logo at the bottom, a 1-unit black divider, and on the right a black-bordered box
// 500 units wide, centred, whose rows are the page's content (auto heights, no spacing).
Item {
    id: frame

    property string title
    default property alias content: rows.data

    // The columns "3*, 1, 6*".
    readonly property real starWidth: Math.max(0, width - 1) / 9

    Rectangle {
        id: welcomePanel
        objectName: "welcomePanel"
        x: 0
        width: frame.starWidth * 3
        height: frame.height
        color: AppResources.BaseGray

        Label {
            objectName: "titleLabel"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: frame.title
            font.bold: true
            font.pixelSize: 30
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: AppResources.BaseRed
        }

        Image {
            objectName: "logo"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 50
            width: 200
            fillMode: Image.PreserveAspectFit
            source: "qrc:/Ostrel_ServiceApp/Core/Assets/logo.png"
        }
    }

    Rectangle {
        x: welcomePanel.width
        width: 1
        height: frame.height
        color: "black"
    }

    Item {
        x: welcomePanel.width + 1
        width: frame.width - x
        height: frame.height

        Rectangle {
            objectName: "box"
            anchors.centerIn: parent
            width: 500
            height: rows.implicitHeight + 2
            radius: 1
            border.color: "black"
            border.width: 1
            color: "transparent"

            ColumnLayout {
                id: rows
                x: 1
                y: 1
                width: parent.width - 2
                spacing: 0
            }
        }
    }
}
