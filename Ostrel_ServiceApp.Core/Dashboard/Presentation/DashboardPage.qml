import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import "../../Sync/Presentation"
import "../../Checklist/Presentation"

// The dashboard, the application's main page: the mould list on the left quarter; on the right
// the synchronisation box at the top, aligned right, above the mould detail pane, whose checklist
// slot holds the checklist frame. Bound to a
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

            SyncView {
                Layout.alignment: Qt.AlignRight
                Layout.preferredHeight: 60
                Layout.topMargin: 10
                Layout.rightMargin: 10
                Layout.bottomMargin: 10
                vm: page.vm ? page.vm.Sync : null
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
