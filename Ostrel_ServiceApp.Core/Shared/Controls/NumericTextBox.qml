import QtQuick
import QtQuick.Controls
import Ostrel_ServiceApp.Core

// A box for a number that may be absent: empty stands for none. Unfocused it shows the number in
// the German form, whatever the system's locale, with group separators and exactly `decimals` digits, then a blank and the
// unit ("2,500 mm"); focused it shows the number alone, all of it selected. The typed value is
// handed over (`committed`) when the box loses the focus or on Enter, and only when it changed.
// What is typed is read by NumberInput: the German form, and "." as the decimal point where no
// comma is typed ("0.75"). A text that is no number is not taken: the box keeps it, framed in the
// error colour (`invalid`), and the value stays until the text is corrected or the value changes.
TextField {
    id: box

    property var value
    property int decimals: 0
    property string unit: ""
    // The application speaks German: its numbers are written in the German form.
    property var locale: Qt.locale("de_DE")
    //! The text shown is no number and was not taken.
    property bool invalid: false

    signal committed(var value)

    implicitHeight: 40
    font.pixelSize: 20
    selectByMouse: true
    EnterKey.type: Qt.EnterKeyNext
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    validator: RegularExpressionValidator {
        regularExpression: new RegExp("^-?[0-9" + box.escaped(box.locale.groupSeparator) + "]*"
                                      + (box.decimals > 0 ? "(" + box.escaped(box.locale.decimalPoint) + "[0-9]{0,"
                                                            + box.decimals + "})?" : "") + "$")
    }

    function escaped(character) { return character.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"); }
    function isAbsent(number) { return number === undefined || number === null || Number.isNaN(Number(number)); }

    //! The number as the box shows it; "" for none.
    function formatValue(number, digits, unitText) {
        if (isAbsent(number))
            return "";
        const shown = Number(number).toLocaleString(box.locale, 'f', digits);
        return unitText.length > 0 ? shown + " " + unitText : shown;
    }
    //! The number the text stands for, rounded to `digits`; undefined for an empty text, NaN for
    //! one that is no number.
    function parseText(text, digits, unitText) { return NumberInput.read(text, digits, unitText); }

    function showValue() {
        invalid = false;
        text = activeFocus ? formatValue(value, decimals, "") : formatValue(value, decimals, unit);
    }
    function commit() {
        const number = parseText(text, decimals, unit);
        invalid = Number.isNaN(number);
        if (invalid)
            return;   // not taken: the value stays, the text waits to be corrected
        const unchanged = isAbsent(value) ? number === undefined : number === Number(value);
        if (!unchanged)
            committed(number);
    }

    Component.onCompleted: showValue()
    onValueChanged: if (!activeFocus) showValue()
    onUnitChanged: showValue()
    onDecimalsChanged: showValue()
    onActiveFocusChanged: {
        if (activeFocus) {
            if (!invalid)
                showValue();
            selectAll();
        } else {
            commit();
            if (!invalid)
                showValue();
        }
    }
    onAccepted: {
        commit();
        if (invalid)
            return;   // the focus stays for the correction
        const next = nextItemInFocusChain(true);
        if (next && next !== box)
            next.forceActiveFocus();
    }

    // The frame of a text that was not taken, over the control's own.
    Rectangle {
        objectName: "invalidFrame"
        anchors.fill: parent
        visible: box.invalid
        color: "transparent"
        border.color: AppResources.BaseRed
        border.width: 2
    }
}
