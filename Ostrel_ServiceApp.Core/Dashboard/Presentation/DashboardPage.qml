import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../Sync/Presentation"
import "../../Checklist/Presentation"

// The dashboard, the application's main page: the mould list on the left quarter; on the right
// the header, aligned right, with the synchronisation box and the sign-out button, above the
// mould detail pane, whose checklist slot holds the checklist frame. Bound to a
// DashboardViewModel, which hands each pane the application's one view model of its kind.
Page {
    id: page
    objectName: "dashboardPage"

    property var vm

    RowLayout {
        anchors.fill: parent
        spacing: 0

        MouldSelectionView {
            objectName: "mouldSelectionPane"
            Layout.fillHeight: true
            Layout.preferredWidth: page.width * 0.25
            vm: page.vm ? page.vm.MouldSelection : null
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // The header: the synchronisation box and, at the right end, the sign-out.
            RowLayout {
                objectName: "dashboardHeader"
                Layout.alignment: Qt.AlignRight
                // A layout fills its cell by default: this one keeps to its 60 units.
                Layout.fillWidth: false
                Layout.fillHeight: false
                Layout.preferredHeight: 60
                Layout.topMargin: 10
                Layout.rightMargin: 10
                Layout.bottomMargin: 10
                spacing: 10

                SyncView {
                    Layout.fillHeight: true
                    vm: page.vm ? page.vm.Sync : null
                }

                Button {
                    objectName: "logoutButton"
                    Layout.alignment: Qt.AlignTop
                    text: Texts.get("Logout")
                    palette.buttonText: AppResources.BaseGray
                    enabled: page.vm !== null && page.vm.LogoutCommand.canExecute
                    onClicked: page.vm.LogoutCommand.execute()
                }
            }

            MouldDetailView {
                id: detail
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.bottomMargin: 20
                vm: page.vm ? page.vm.MouldDetail : null
            }
        }
    }

    // The checklist frame, in the detail pane's checklist slot.
    ChecklistProgressView {
        parent: detail.checklistSlot
        anchors.fill: parent
        vm: page.vm ? page.vm.ChecklistProgress : null
        imageViewModel: page.vm ? page.vm.ChecklistImage : null
    }
}
