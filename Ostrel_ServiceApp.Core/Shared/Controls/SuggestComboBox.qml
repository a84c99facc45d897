pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

// An editable list box over a list model of options (shown by `textRole`). While the technician
// types, the options whose text starts with the typed text (ignoring case) are suggested in a
// list under or above the box, the typed part highlighted, and the text is completed with the
// rest of the first match. The list does not open on focus; all text is selected on focus.
// Choosing an option sets `selected` and raises `chosen`; text that matches no option restores
// the chosen option's text when the box loses the focus.
ComboBox {
    id: box

    property var selected: null
    property var suggestions: []

    signal chosen(var option)

    // The options are objects of a list model; their text is the property `labelRole`.
    property string labelRole: "Label"

    editable: true
    implicitHeight: 38
    currentIndex: model && selected ? model.indexOf(selected) : -1
    displayText: labelOf(selected)

    delegate: ItemDelegate {
        required property var modelData
        required property int index
        width: box.width
        text: box.labelOf(modelData)
        highlighted: box.highlightedIndex === index
    }

    Component.onCompleted: showText(labelOf(selected))
    onSelectedChanged: showText(labelOf(selected))
    // The box writes the text of its current index itself; the chosen option's text follows it.
    onCurrentIndexChanged: restoreText.restart()

    //! The box's text field.
    readonly property TextInput input: contentItem as TextInput

    Timer {
        id: restoreText
        interval: 0
        onTriggered: if (box.input && !box.input.activeFocus) box.showText(box.labelOf(box.selected))
    }

    //! Shows `text` in the box. The completion writes the editor's text itself, which ends the
    //! editor's binding to `editText`, so both are written.
    function showText(text) {
        editText = text;
        if (input)
            input.text = text;
    }

    function optionAt(index) { return model && index >= 0 ? model.at(index) : null; }
    function labelOf(option) { return option ? option[labelRole] : ""; }
    function highlighted(label, typed) {
        const at = label.toLowerCase().indexOf(typed.toLowerCase());
        if (typed.length === 0 || at < 0)
            return label;
        return label.slice(0, at) + "<b>" + label.slice(at, at + typed.length) + "</b>" + label.slice(at + typed.length);
    }
    //! The options whose text starts with `typed`, ignoring case, in list order.
    function matching(typed) {
        const found = [];
        if (!model || typed.length === 0)
            return found;
        for (let i = 0; i < count; ++i) {
            const option = optionAt(i);
            if (labelOf(option).toLowerCase().startsWith(typed.toLowerCase()))
                found.push(option);
        }
        return found;
    }
    function choose(option) {
        suggestionList.close();
        if (option !== selected) {
            selected = option;
            chosen(option);
        }
        showText(labelOf(option));
    }

    onActivated: index => choose(optionAt(index))
    onAccepted: {
        const found = matching(editText);
        if (found.length > 0)
            choose(found[0]);
    }

    Connections {
        target: box.contentItem
        ignoreUnknownSignals: true
        function onTextEdited() {
            const input = box.input;
            const typed = input.text.slice(0, input.cursorPosition);
            box.suggestions = box.matching(typed);
            if (box.suggestions.length > 0) {
                const rest = box.labelOf(box.suggestions[0]).slice(typed.length);
                input.text = typed + rest;
                input.select(typed.length, input.text.length);
                suggestionList.typed = typed;
                suggestionList.open();
            } else {
                suggestionList.close();
            }
        }
        function onActiveFocusChanged() {
            if (box.input.activeFocus) {
                box.input.selectAll();
            } else {
                suggestionList.close();
                box.showText(box.labelOf(box.selected));
            }
        }
    }

    Popup {
        id: suggestionList
        objectName: "suggestionList"

        property string typed: ""

        y: box.mapToItem(null, 0, 0).y + box.height + implicitHeight > (box.Window.height || 0) ? -implicitHeight : box.height
        width: box.width
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        focus: false

        contentItem: ListView {
            implicitHeight: contentHeight
            interactive: false
            model: box.suggestions
            delegate: ItemDelegate {
                required property var modelData
                width: ListView.view.width
                text: box.highlighted(box.labelOf(modelData), suggestionList.typed)
                onClicked: box.choose(modelData)
            }
        }
    }
}
