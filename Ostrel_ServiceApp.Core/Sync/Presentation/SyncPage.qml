import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../Shared/Controls"

// The synchronisation page: the time of the last successful run, the message lines of the last
// finished run, the busy indicator and the start and close buttons, both disabled while a run
// goes on. Bound to the one SyncViewModel.
PageFrame {
    id: page
    objectName: "syncPage"

    property var vm

    title: Texts.get("Sync")

    Rectangle {
        Layout.fillWidth: true
        Layout.bottomMargin: 20
        implicitHeight: lastSync.implicitHeight
        color: AppResources.BaseGray

        RowLayout {
            id: lastSync
            width: parent.width
            spacing: 0

            // Wraps rather than pushing the date out of the box when both do not fit on one line.
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                leftPadding: 20
                topPadding: 20
                bottomPadding: 20
                font.pixelSize: 16
                color: "white"
                text: Texts.get("SyncLastSyncDate")
            }

            Label {
                objectName: "lastSyncDateLabel"
                Layout.alignment: Qt.AlignVCenter
                leftPadding: 6
                topPadding: 20
                rightPadding: 20
                bottomPadding: 20
                font.bold: true
                font.pixelSize: 16
                color: "white"
                text: page.vm.lastSyncDate
            }
        }
    }

    ListView {
        id: messages
        objectName: "messageList"
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        Layout.bottomMargin: 10
        Layout.preferredHeight: 300
        clip: true
        model: page.vm.errors
        ScrollBar.vertical: ScrollBar {}

        header: Column {
            width: ListView.view.width

            Label {
                objectName: "messageListHeader"
                padding: 10
                text: "Meldungen"
            }

            Rectangle {
                width: parent.width
                height: 1
                color: AppResources.BaseBeige
            }
        }

        delegate: Item {
            id: line

            required property string message
            required property string innerMessage
            required property bool isError

            width: ListView.view.width
            implicitHeight: row.implicitHeight + 21

            RowLayout {
                id: row
                y: 10
                width: parent.width
                spacing: 0

                GlyphIcon {
                    Layout.leftMargin: 10
                    Layout.rightMargin: 10
                    Layout.alignment: Qt.AlignVCenter
                    glyph: line.isError ? "Error" : "Info"
                    size: 20
                    color: line.isError ? AppResources.BaseRed : AppResources.BaseBlue
                }

                // Breaks at blanks, and inside a word (an address, a server's reply) only where
                // that alone is wider than the list, so no line runs past the list's edge.
                Label {
                    id: lineText
                    objectName: "lineText"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    wrapMode: Text.Wrap
                    text: line.message

                    HoverHandler {
                        id: hover
                    }
                    // The inner failure's message, below the line; none without one.
                    ToolTip {
                        objectName: "lineToolTip"
                        y: lineText.height
                        text: line.innerMessage
                        delay: 500
                        visible: hover.hovered && line.innerMessage.length > 0
                    }
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: AppResources.BaseBeige
            }
        }
    }

    Item {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 200
        Layout.preferredHeight: 20

        BusyIndicator {
            objectName: "busyIndicator"
            anchors.centerIn: parent
            height: parent.height
            width: height
            running: true
            visible: page.vm.isSyncRunning
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 10
        Layout.rightMargin: 10
        Layout.bottomMargin: 10
        spacing: 0

        Button {
            objectName: "startButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.rightMargin: 5
            text: Texts.get("SyncStart")
            icon.source: "qrc:/Ostrel_ServiceApp/Icons/sync.svg"
            icon.width: 18
            icon.height: 18
            icon.color: AppResources.BaseGray
            palette.buttonText: "black"
            enabled: !page.vm.isSyncRunning
            onClicked: page.vm.syncCommand.execute()
        }

        Button {
            objectName: "closeButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.leftMargin: 5
            text: Texts.get("SyncClose")
            palette.buttonText: "black"
            enabled: !page.vm.isSyncRunning
            onClicked: page.vm.closeCommand.execute()
        }
    }
}
