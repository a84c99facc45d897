pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Ostrel_ServiceApp.Core

// A date entry: a read-only text field showing the date in `displayFormat`; a tap opens a month
// calendar, and a tap on a day sets that day (the time of day of the old value is kept) and
// announces it with `dateEdited`. While `readOnly` the field shows its date in the normal look
// and opens nothing.
TextField {
    id: field

    //! The shown date (a JavaScript Date; invalid shows nothing).
    property date date
    property string displayFormat: "dd.MM.yyyy"
    //! The picker does not open.
    property bool pickerDisabled: false

    //! A day was chosen in the calendar; `date` already holds it.
    signal dateEdited(date value)

    readOnly: true
    text: isNaN(field.date.getTime()) ? "" : Qt.formatDate(field.date, field.displayFormat)

    function openPicker() {
        if (field.pickerDisabled)
            return;
        const shown = isNaN(field.date.getTime()) ? new Date() : field.date;
        grid.year = shown.getFullYear();
        grid.month = shown.getMonth();
        popup.open();
    }

    function choose(year, month, day) {
        const old = isNaN(field.date.getTime()) ? new Date(year, month, day) : field.date;
        const chosen = new Date(year, month, day, old.getHours(), old.getMinutes(), old.getSeconds(),
                                old.getMilliseconds());
        field.date = chosen;
        popup.close();
        field.dateEdited(chosen);
    }

    TapHandler {
        onTapped: field.openPicker()
    }

    Popup {
        id: popup
        objectName: "datePickerPopup"
        y: field.height
        width: field.width
        padding: 8
        modal: false
        focus: true

        // The popup's one child is its content and gives the popup its size.
        ColumnLayout {
            anchors.fill: parent
            spacing: 4

            RowLayout {
                Layout.fillWidth: true

                ToolButton {
                    objectName: "previousMonthButton"
                    text: "\u2039"
                    onClicked: {
                        if (grid.month === 0) {
                            grid.month = 11;
                            grid.year = grid.year - 1;
                        } else {
                            grid.month = grid.month - 1;
                        }
                    }
                }
                Label {
                    objectName: "monthTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 16
                    text: grid.title
                }
                ToolButton {
                    objectName: "nextMonthButton"
                    text: "\u203a"
                    onClicked: {
                        if (grid.month === 11) {
                            grid.month = 0;
                            grid.year = grid.year + 1;
                        } else {
                            grid.month = grid.month + 1;
                        }
                    }
                }
            }

            // The weekdays and the month's title in the application's language: the calendar
            // takes Qt's default locale, which the head sets to it.
            DayOfWeekRow {
                Layout.fillWidth: true
            }

            MonthGrid {
                id: grid
                objectName: "monthGrid"
                Layout.fillWidth: true

                delegate: Label {
                    id: day
                    required property var model
                    readonly property bool chosen: !isNaN(field.date.getTime())
                                                   && day.model.day === field.date.getDate()
                                                   && day.model.month === field.date.getMonth()
                                                   && day.model.year === field.date.getFullYear()
                    objectName: "day_" + day.model.year + "_" + (day.model.month + 1) + "_" + day.model.day
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    padding: 6
                    opacity: day.model.month === grid.month ? 1 : 0.4
                    font.bold: day.chosen
                    text: day.model.day

                    background: Rectangle {
                        color: day.chosen ? AppResources.BaseRed : "transparent"
                        opacity: 0.25
                        radius: 3
                    }

                    TapHandler {
                        onTapped: field.choose(day.model.year, day.model.month, day.model.day)
                    }
                }
            }
        }
    }
}
