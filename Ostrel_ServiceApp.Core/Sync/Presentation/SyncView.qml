import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../Shared/Controls"

// The dashboard's compact synchronisation box: the time of the last successful run (only when
// there is one), the start button and the button to the synchronisation page, whose icon tells
// whether the last run had errors; both buttons are disabled while a run goes on. Bound to the
// one SyncViewModel; every time the box shows, it re-reads the date.
Item {
    id: box
    objectName: "syncView"

    property var vm

    implicitWidth: content.implicitWidth
    implicitHeight: 60

    function activate() {
        if (box.vm && box.visible)
            box.vm.refreshLastSyncDate();
    }

    Component.onCompleted: activate()
    onVisibleChanged: activate()

    RowLayout {
        id: content
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "lastSyncDateGroup"
            Layout.fillWidth: true
            Layout.rightMargin: 10
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            visible: box.vm !== null && box.vm.lastSyncDate.length > 0
            spacing: 6

            Item {
                Layout.fillWidth: true
            }

            Label {
                font.pixelSize: 16
                color: AppResources.BaseGray
                text: Texts.get("SyncLastSyncDate")
            }

            Label {
                objectName: "lastSyncDateText"
                font.pixelSize: 16
                font.bold: true
                color: AppResources.BaseGray
                text: box.vm ? box.vm.lastSyncDate : ""
            }
        }

        Button {
            objectName: "syncButton"
            Layout.alignment: Qt.AlignTop
            text: Texts.get("Sync")
            icon.source: "qrc:/Ostrel_ServiceApp/Icons/sync.svg"
            icon.width: 18
            icon.height: 18
            icon.color: AppResources.BaseGray
            palette.buttonText: AppResources.BaseGray
            enabled: box.vm !== null && !box.vm.isSyncRunning
            onClicked: box.vm.syncCommand.execute()
        }

        Button {
            objectName: "messagesButton"
            Layout.alignment: Qt.AlignTop
            leftPadding: 6
            topPadding: 5
            rightPadding: 2
            bottomPadding: 5
            // The red error icon after a run with errors, the grey information icon otherwise.
            readonly property bool showsError: box.vm !== null && box.vm.hasErrors
            icon.source: showsError ? "qrc:/Ostrel_ServiceApp/Icons/error.svg" : "qrc:/Ostrel_ServiceApp/Icons/info.svg"
            icon.width: 18
            icon.height: 18
            icon.color: showsError ? AppResources.BaseRed : AppResources.BaseGray
            enabled: box.vm !== null && !box.vm.isSyncRunning
            onClicked: box.vm.openSyncPageCommand.execute()
        }
    }
}
