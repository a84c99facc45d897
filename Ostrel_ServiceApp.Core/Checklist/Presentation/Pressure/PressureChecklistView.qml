pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core
import "../../../Shared/Controls"

// The pane of a pressure test: the medium, the test pressure, the holding time and the
// temperature, and the two findings. Shown only for pressure entries; every change reaches the
// entry's pressure view model, which saves itself.
Item {
    id: pane
    objectName: "pressureChecklistView"

    property var entry
    readonly property var pressure: entry && entry.Result ? entry.Result.Pressure : null

    // Entry type 6 is a pressure test; media: 0 air, 1 water.
    readonly property int pressureType: 6
    readonly property int air: 0
    readonly property int water: 1
    // Keeps its visibility while no entry is selected.
    visible: false
    onEntryChanged: if (entry) visible = entry.Type === pressureType

    implicitHeight: content.implicitHeight + 20

    GridLayout {
        id: content
        anchors.left: parent.left
        anchors.top: parent.top
        columns: 1
        rowSpacing: 0

        RowLayout {
            Layout.bottomMargin: 20
            spacing: 0

            Label {
                text: Texts.get("PressureMedium")
                font.bold: true
                font.pixelSize: 18
                Layout.rightMargin: 20
                Layout.alignment: Qt.AlignVCenter
            }
            // The two boxes show the medium; a tap on either flips it.
            BeigeCheckBox {
                objectName: "airBox"
                text: Texts.get("PressureMediumAir")
                checkable: false
                checked: pane.pressure !== null && pane.pressure.Type === pane.air
                Layout.rightMargin: 20
                onClicked: if (pane.pressure) pane.pressure.FlipType()
            }
            BeigeCheckBox {
                objectName: "waterBox"
                text: Texts.get("PressureMediumWater")
                checkable: false
                checked: pane.pressure !== null && pane.pressure.Type === pane.water
                onClicked: if (pane.pressure) pane.pressure.FlipType()
            }
        }

        GridLayout {
            Layout.bottomMargin: 20
            columns: 2
            rowSpacing: 10
            columnSpacing: 0

            component ValueLabel: Label {
                font.bold: true
                font.pixelSize: 18
                Layout.rightMargin: 20
                Layout.alignment: Qt.AlignVCenter
            }
            component ValueBox: NumericTextBox {
                property string valueName
                Layout.preferredWidth: 400
                Layout.preferredHeight: 40
                value: pane.pressure ? pane.pressure[valueName] : undefined
                onCommitted: number => { if (pane.pressure) pane.pressure[valueName] = number; }
            }

            ValueLabel { text: Texts.get("PressurePressure") }
            ValueBox {
                objectName: "pressureBox"
                valueName: "Value"
                decimals: 2
                unit: Texts.get("PressurePressureUnit")
                placeholderText: Texts.get("PressurePressurePlaceholder")
            }
            ValueLabel { text: Texts.get("PressureTime") }
            ValueBox {
                objectName: "timeBox"
                valueName: "Time"
                decimals: 0
                unit: Texts.get("PressureTimeUnit")
                placeholderText: Texts.get("PressureTimePlaceholder")
            }
            ValueLabel { text: Texts.get("PressureTemperature") }
            ValueBox {
                objectName: "temperatureBox"
                valueName: "Temperature"
                decimals: 0
                unit: Texts.get("PressureTemperatureUnit")
                placeholderText: Texts.get("PressureTemperaturePlaceholder")
            }
        }

        Label {
            text: Texts.get("PressureResult")
            font.bold: true
            font.pixelSize: 18
            Layout.bottomMargin: 20
        }

        GridLayout {
            columns: 2
            columnSpacing: 0

            Label {
                text: Texts.get("PressureDrop")
                font.pixelSize: 18
                Layout.rightMargin: 20
                Layout.alignment: Qt.AlignVCenter
            }
            BeigeCheckBox {
                objectName: "dropBox"
                text: ""
                checked: pane.pressure !== null && pane.pressure.PressureDrop
                onToggled: if (pane.pressure) pane.pressure.PressureDrop = checked
            }
            Label {
                text: Texts.get("PressureLeak")
                font.pixelSize: 18
                Layout.rightMargin: 20
                Layout.alignment: Qt.AlignVCenter
            }
            BeigeCheckBox {
                objectName: "leakBox"
                text: ""
                checked: pane.pressure !== null && pane.pressure.PressureLeak
                onToggled: if (pane.pressure) pane.pressure.PressureLeak = checked
            }
        }
    }
}
