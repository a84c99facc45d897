import QtQuick
import QtQuick.Controls

// A box for a number that may be absent: empty stands for none. Unfocused it shows the number in
// the German form, whatever the system's locale, with group separators and exactly `decimals` digits, then a blank and the
// unit ("2,500 mm"); focused it shows the number alone, all of it selected. The typed value is
// handed over (`committed`) when the box loses the focus or on Enter, and only when it changed.
TextField {
    id: box

    property var value
    property int decimals: 0
    property string unit: ""
    // The application speaks German: its numbers are written and read in the German form.
    property var locale: Qt.locale("de_DE")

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
    function parseText(text, digits, unitText) {
        let plain = text.trim();
        if (unitText.length > 0 && plain.endsWith(unitText))
            plain = plain.slice(0, plain.length - unitText.length).trim();
        if (plain.length === 0)
            return undefined;
        let number;
        try {
            number = Number.fromLocaleString(box.locale, plain);
        } catch (e) {
            return NaN;
        }
        return Number(number.toFixed(digits));
    }

    function showValue() { text = activeFocus ? formatValue(value, decimals, "") : formatValue(value, decimals, unit); }
    function commit() {
        const number = parseText(text, decimals, unit);
        if (Number.isNaN(number)) {
            showValue();   // no number: the value stays as it was
            return;
        }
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
            showValue();
            selectAll();
        } else {
            commit();
            showValue();
        }
    }
    onAccepted: {
        commit();
        const next = nextItemInFocusChain(true);
        if (next && next !== box)
            next.forceActiveFocus();
    }
}
