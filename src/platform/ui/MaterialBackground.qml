import QtQuick
import Qt5Compat.GraphicalEffects
import Vellumo.Platform

// A material: the theme's tint over a blur of the backdrop item (a sibling below, never an ancestor), rounded.
// Without a backdrop the tint alone is drawn.
Item {
    id: root
    required property QtObject theme
    property int material: Theme.UltraThin
    property real radius: 0
    property Item backdrop: null

    readonly property color tint: theme.dark, theme.materialTint(material)

    Rectangle {
        objectName: "materialTint"
        anchors.fill: parent
        visible: root.backdrop === null
        radius: root.radius
        color: root.tint
    }

    Loader {
        anchors.fill: parent
        active: root.backdrop !== null
        sourceComponent: Item {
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
