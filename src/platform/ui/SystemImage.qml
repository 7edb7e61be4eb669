import QtQuick
import Vellumo.Platform

// A system symbol by name, drawn from the icon font at a font size, like text.
Text {
    id: root
    property string name
    property real size: 17

    text: Symbols.glyph(name)
    textFormat: Text.PlainText
    font.family: Symbols.fontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
