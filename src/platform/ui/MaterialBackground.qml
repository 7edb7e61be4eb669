pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Vellumo.Platform

// A material: the theme's tint over a blur of the backdrop item (a sibling below, never an ancestor), rounded.
// Without a backdrop, or where shader effects cannot draw (the software renderer), the tint alone is drawn.
Item {
    id: root
    required property Theme theme
    property int material: Theme.UltraThin
    property real radius: 0
    property Item backdrop: null

    readonly property color tint: theme.materialTint(material, theme.dark)
    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property bool blurs: effects && backdrop !== null

    Rectangle {
        objectName: "materialTint"
        anchors.fill: parent
        visible: !root.blurs
        radius: root.radius
        color: root.tint
    }

    // The blur, made while it can be drawn: a repeater of one, as a loader's component cannot be bound to this
    // file's scope in Qt 6.4.
    Repeater {
        model: root.blurs ? 1 : 0
        delegate: Item {
            anchors.fill: parent
            ShaderEffectSource {
                id: behind
                anchors.fill: parent
                visible: false
                sourceItem: root.backdrop
                // Where this piece lies over the backdrop; moves of the piece or of its holder update it.
                sourceRect: {
                    root.x; root.y; root.width; root.height
                    if (root.parent) {
                        root.parent.x; root.parent.y; root.parent.width; root.parent.height
                    }
                    return root.backdrop ? root.mapToItem(root.backdrop, 0, 0, root.width, root.height)
                                         : Qt.rect(0, 0, 0, 0)
                }
            }
            Item {
                id: composed
                anchors.fill: parent
                visible: false
                FastBlur {
                    anchors.fill: parent
                    source: behind
                    radius: root.theme.materialBlur(root.material)
                }
                Rectangle {
                    anchors.fill: parent
                    color: root.tint
                }
            }
            Rectangle {
                id: shape
                anchors.fill: parent
                radius: root.radius
                visible: false
            }
            OpacityMask {
                anchors.fill: parent
                source: composed
                maskSource: shape
            }
        }
    }
}
