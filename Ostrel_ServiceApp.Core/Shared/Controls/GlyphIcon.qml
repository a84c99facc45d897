import QtQuick
import QtQuick.Controls.impl

// One of the pages' glyphs ("Sync", "Info", "Error", "Add", "Switch", "Delete", "Check", "Skip") at a size and in a colour,
// drawn from the application's own icon set.
IconImage {
    property string glyph
    property int size: 20

    source: glyph.length > 0 ? "qrc:/Ostrel_ServiceApp/Icons/" + glyph.toLowerCase() + ".svg" : ""
    sourceSize.width: size
    sourceSize.height: size
    width: size
    height: size
}
