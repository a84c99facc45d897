pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../Shared/Controls"

// The mould information form, bound to the one MouldInfoViewModel. A new mould (IsSet false)
// shows nine editable fields, the messages of the five mandatory ones and the save button; a
// stored mould shows the six texts and the date read-only (normal look, no input) and, to the
// right, the button that renders the PDF reports and the list of the mould's PDF files. Without
// a mould everything is shown empty; the detail pane covers the form then.
Rectangle {
    id: root
    objectName: "mouldInfoView"

    property var vm
    readonly property var mould: root.vm ? root.vm.Mould : null
    // Without a mould both faces show, as the pane's hint covers the form anyway.
    readonly property bool editing: root.mould ? !root.mould.IsSet : true
    readonly property bool stored: root.mould ? root.mould.IsSet : true

    color: "white"

    component FieldLabel: Label {
        Layout.preferredWidth: 200
        Layout.minimumWidth: 200
        Layout.rightMargin: 5
        Layout.alignment: Qt.AlignVCenter
        font.pixelSize: 20
        wrapMode: Text.WordWrap
    }

    component FieldEntry: TextField {
        id: entry
        //! The mould whose property `key` the entry edits, and whether it may.
        property var mould
        property string key
        property bool editing
        Layout.preferredWidth: 400
        Layout.minimumWidth: 400
        font.pixelSize: 20
        readOnly: !entry.editing
        activeFocusOnTab: entry.editing
        text: entry.mould ? entry.mould[entry.key] : ""
        onTextEdited: if (entry.mould) entry.mould[entry.key] = entry.text
    }

    component RedButton: Button {
        id: button
        font.pixelSize: 16
        background: Rectangle {
            color: AppResources.BaseRed
            opacity: button.enabled ? (button.down ? 0.8 : 1.0) : 0.4
        }
        contentItem: Label {
            text: button.text
            font: button.font
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    component MessageLabel: Label {
        Layout.alignment: Qt.AlignVCenter
        font.pixelSize: 16
        color: AppResources.BaseRed
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 40
        anchors.topMargin: 20
        anchors.rightMargin: 40
        anchors.bottomMargin: 20
        spacing: 0

        // Upper area: the fields, and for a stored mould the PDF area beside them.
        // The PDF area takes the width the fields leave, so a long file name ends within the form.
        RowLayout {
            Layout.alignment: Qt.AlignLeft | Qt.AlignTop
            Layout.fillWidth: true
            spacing: 0

            GridLayout {
                objectName: "formGrid"
                Layout.alignment: Qt.AlignTop
                columns: 2
                rowSpacing: 6
                columnSpacing: 0

                FieldLabel { text: Texts.get("MouldLabelOstrelId") }
                FieldEntry { objectName: "ostrelIdField"; key: "OstrelId"; mould: root.mould; editing: root.editing }
                FieldLabel { text: Texts.get("MouldLabelName") }
                FieldEntry { objectName: "nameField"; key: "Name"; mould: root.mould; editing: root.editing }
                FieldLabel { text: Texts.get("MouldLabelMaterial") }
                FieldEntry { objectName: "materialField"; key: "Material"; mould: root.mould; editing: root.editing }
                FieldLabel { text: Texts.get("MouldLabelMatChargenNr") }
                FieldEntry { objectName: "materialChargeNrField"; key: "MaterialChargeNr"; mould: root.mould; editing: root.editing }
                FieldLabel { text: Texts.get("MouldLabelOrder") }
                FieldEntry { objectName: "orderField"; key: "Order"; mould: root.mould; editing: root.editing }
                FieldLabel { text: Texts.get("MouldLabelOstrelDrawingNr") }
                FieldEntry { objectName: "ostrelDrawingNrField"; key: "OstrelDrawingNr"; mould: root.mould; editing: root.editing }

                FieldLabel { text: Texts.get("MouldLabelManufacturingDate") }
                DatePickerField {
                    objectName: "manufacturingDateField"
                    Layout.preferredWidth: 400
                    Layout.minimumWidth: 400
                    font.pixelSize: 20
                    displayFormat: "dd.MM.yyyy"
                    pickerDisabled: !root.editing
                    activeFocusOnTab: root.editing
                    date: root.mould ? root.mould.ManufacturingDate : new Date(NaN)
                    onDateEdited: (value) => { if (root.mould) root.mould.ManufacturingDate = value; }
                }

                FieldLabel {
                    objectName: "serviceGroupLabel"
                    visible: root.editing
                    text: Texts.get("MouldLabelServiceGroup")
                }
                ComboBox {
                    id: serviceGroupPicker
                    objectName: "serviceGroupPicker"
                    Layout.preferredWidth: 400
                    Layout.minimumWidth: 400
                    font.pixelSize: 20
                    visible: root.editing
                    model: root.mould ? root.mould.AvailabelServiceGroups : null
                    currentIndex: root.mould && serviceGroupPicker.model
                                  ? serviceGroupPicker.model.indexOf(root.mould.SelectedServiceGroup) : -1
                    displayText: root.mould && root.mould.SelectedServiceGroup ? root.mould.SelectedServiceGroup.DisplayName : ""
                    delegate: ItemDelegate {
                        required property var modelData
                        width: ListView.view.width
                        font.pixelSize: 20
                        text: modelData.DisplayName
                    }
                    onActivated: (index) => { root.mould.SelectedServiceGroup = serviceGroupPicker.model.at(index); }
                }

                FieldLabel {
                    objectName: "sparepartListLabel"
                    visible: root.editing
                    text: Texts.get("MouldLabelSpareparts")
                }
                ComboBox {
                    id: sparepartListPicker
                    objectName: "sparepartListPicker"
                    Layout.preferredWidth: 400
                    Layout.minimumWidth: 400
                    font.pixelSize: 20
                    visible: root.editing
                    model: root.mould ? root.mould.SparepartLists : null
                    currentIndex: root.mould && sparepartListPicker.model
                                  ? sparepartListPicker.model.indexOf(root.mould.SelectedSparepartList) : -1
                    displayText: root.mould && root.mould.SelectedSparepartList ? root.mould.SelectedSparepartList.Name : ""
                    delegate: ItemDelegate {
                        required property var modelData
                        width: ListView.view.width
                        font.pixelSize: 20
                        text: modelData.Name
                    }
                    onActivated: (index) => { root.mould.SelectedSparepartList = sparepartListPicker.model.at(index); }
                }
            }

            ColumnLayout {
                objectName: "pdfArea"
                Layout.alignment: Qt.AlignTop
                Layout.leftMargin: 10
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0
                visible: root.stored

                RedButton {
                    objectName: "pdfButton"
                    Layout.preferredWidth: 300
                    Layout.preferredHeight: 50
                    Layout.bottomMargin: 10
                    Layout.alignment: Qt.AlignLeft
                    text: Texts.get("PDFCreate")
                    enabled: root.vm !== null && root.vm.GeneratePDFCommand.canExecute
                    onClicked: root.vm.GeneratePDFCommand.execute()
                }

                ListView {
                    id: fileList
                    objectName: "fileList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumHeight: 200
                    clip: true
                    spacing: 4
                    currentIndex: -1
                    highlight: null
                    model: root.vm ? root.vm.Files : null
                    // A name too long for the list keeps its start (the date) and its end (the
                    // checklist) around the "…"; the pointer on it shows it whole.
                    delegate: ElidedLabel {
                        id: fileEntry
                        required property var modelData
                        objectName: "file_" + fileEntry.modelData.FileName
                        width: ListView.view.width
                        elide: Text.ElideMiddle
                        font.pixelSize: 16
                        font.underline: true
                        color: "#0000FF"
                        text: fileEntry.modelData.FileName

                        TapHandler {
                            onTapped: root.vm.LaunchFileCommand.execute(fileEntry.modelData.FullPath)
                        }
                    }
                }
            }
        }

        // Message area: what a new mould still lacks.
        ColumnLayout {
            objectName: "messageArea"
            Layout.topMargin: 20
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            spacing: 0
            visible: root.editing

            MessageLabel { objectName: "OstrelIdValidation"; text: root.vm ? root.vm.OstrelIdValidation : "" }
            MessageLabel { objectName: "NameValidation"; text: root.vm ? root.vm.NameValidation : "" }
            MessageLabel { objectName: "MaterialValidation"; text: root.vm ? root.vm.MaterialValidation : "" }
            MessageLabel { objectName: "OrderValidation"; text: root.vm ? root.vm.OrderValidation : "" }
            MessageLabel { objectName: "ServiceGroupValidation"; text: root.vm ? root.vm.ServiceGroupValidation : "" }

            Item { Layout.fillHeight: true }
        }

        RedButton {
            objectName: "saveButton"
            Layout.preferredWidth: 200
            Layout.preferredHeight: 50
            Layout.alignment: Qt.AlignHCenter
            visible: root.editing
            text: Texts.get("MouldSave")
            enabled: root.vm !== null && root.vm.SaveMouldCommand.canExecute
            onClicked: root.vm.SaveMouldCommand.execute()
        }
    }
}
