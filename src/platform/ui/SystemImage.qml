import QtQuick
import Vellumo.Platform

// A system symbol by name, drawn from the icon font at a font size, like text. A symbol the font lacks is put
// together from two glyphs as Symbols describes it.
Text {
    id: root
    property string name
    property real size: 17
    // What a glyph cut out of the symbol shows: the surroundings, light behind a dark symbol.
    property color cutoutColor: Symbols.cutoutColor(color)
    readonly property var composition: Symbols.composition(name)

    text: Symbols.glyph(name)
    textFormat: Text.PlainText
    font.family: Symbols.fontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    rotation: composition.rotation
    scale: composition.scale

    Text {
        objectName: "symbolOverlay"
        visible: text.length > 0
        anchors.centerIn: parent
        anchors.verticalCenterOffset: root.size * root.composition.overlayOffset / root.composition.scale
        rotation: -root.composition.rotation
        text: root.composition.overlay
        textFormat: Text.PlainText
        font.family: root.font.family
        font.pixelSize: root.size * root.composition.overlayScale / root.composition.scale
        color: root.composition.cutout ? root.cutoutColor : root.color
    }
}
