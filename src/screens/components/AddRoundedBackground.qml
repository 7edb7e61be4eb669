pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Vellumo.Screens

// Draws an AddRoundedBackground behind its children: fill, sheen, rim and inner glow flattened into one group with a
// shadow, the pressed look springing into place. The whole piece (children included) grows while pressed unless
// appliesScale is false, for a holder that scales itself by pressScale (a button whose background this is).
Item {
    id: root

    required property AddRoundedBackgroundObject object
    property bool appliesScale: true
    default property alias content: holder.data

    readonly property real radius: root.object.radius
    // The pressed look, animated.
    property real sheenOpacity: root.object.sheenOpacity
    property real shadowOpacity: root.object.shadowOpacity
    property real shadowRadius: root.object.shadowRadius
    property real pressScale: root.object.scale
    readonly property int springDuration: root.object.springResponse * 1000

    // Shader effects need a graphics API; the software renderer gets the same layers without blur and shadow, and
    // the effects are not even made there (each builds its shaders when made, drawn or not).
    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software

    // A spring of response 0.5 s and damping fraction 0.7: settles in about half a second with a small overshoot.
    component PressSpring: NumberAnimation {
        easing.type: Easing.OutBack
        easing.overshoot: 1.1
    }
    Behavior on sheenOpacity { PressSpring { duration: root.springDuration } }
    Behavior on shadowOpacity { PressSpring { duration: root.springDuration } }
    Behavior on shadowRadius { PressSpring { duration: root.springDuration } }
    Behavior on pressScale { PressSpring { duration: root.springDuration } }

    scale: appliesScale ? pressScale : 1
    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0

    Item {
        id: layers
        objectName: "roundedBackgroundLayers"
        anchors.fill: parent
        visible: !root.effects

        Rectangle {
            objectName: "roundedBackgroundFill"
            anchors.fill: parent
            radius: root.radius
            color: root.object.fillColor
        }

        // Sheen: clear at the top to white from the middle down, blurred, inside the rounded shape.
        Item {
            anchors.fill: parent
            opacity: Math.max(0, root.sheenOpacity)
            Rectangle {
                id: sheen
                anchors.fill: parent
                radius: root.radius
                visible: !root.effects
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0) }
                    GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 1) }
                    GradientStop { position: 1.0; color: Qt.rgba(1, 1, 1, 1) }
                }
            }
            Repeater {
                model: root.effects ? 1 : 0
                delegate: Item {
                    anchors.fill: parent
                    GaussianBlur {
                        id: sheenBlur
                        anchors.fill: parent
                        visible: false
                        source: sheen
                        radius: root.object.sheenBlurRadius
                        samples: radius * 2 + 1
                        transparentBorder: true
                    }
                    OpacityMask {
                        anchors.fill: parent
                        source: sheenBlur
                        maskSource: shape
                    }
                }
            }
        }

        // Rim: the rounded outline stroked with the gradient, the line centred on the edge.
        Canvas {
            id: rim
            objectName: "roundedBackgroundRim"
            anchors.fill: parent
            anchors.margins: -1
            readonly property var colors: root.object.strokeColors
            readonly property point startPoint: root.object.strokeStartPoint
            readonly property point endPoint: root.object.strokeEndPoint
            onColorsChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const w = width - 2, h = height - 2
                if (w <= 0 || h <= 0)
                    return
                const gradient = ctx.createLinearGradient(1 + startPoint.x * w, 1 + startPoint.y * h,
                                                          1 + endPoint.x * w, 1 + endPoint.y * h)
                for (let i = 0; i < colors.length; ++i)
                    gradient.addColorStop(colors.length > 1 ? i / (colors.length - 1) : 0, colors[i])
                ctx.strokeStyle = gradient
                ctx.lineWidth = root.object.strokeLineWidth
                ctx.lineCap = "butt"
                ctx.lineJoin = "miter"
                ctx.miterLimit = 10
                ctx.beginPath()
                ctx.roundedRect(1, 1, w, h, root.radius, root.radius)
                ctx.stroke()
            }
        }

        // Inner glow: a white outline inset by 1 and moved 1 right and down, blurred, inside the rounded shape.
        Item {
            anchors.fill: parent
            Item {
                id: glow
                anchors.fill: parent
                visible: !root.effects
                Rectangle {
                    readonly property real lineWidth: root.object.innerGlowLineWidth
                    // Stroked along the path of the inset shape: half the line lies outside it.
                    x: 2 - lineWidth / 2
                    y: 2 - lineWidth / 2
                    width: parent.width - 2 + lineWidth
                    height: parent.height - 2 + lineWidth
                    radius: Math.max(0, root.radius - 2) + lineWidth / 2
                    color: "transparent"
                    border.width: lineWidth
                    border.color: Qt.rgba(1, 1, 1, root.object.innerGlowOpacity)
                }
            }
            Repeater {
                model: root.effects ? 1 : 0
                delegate: Item {
                    anchors.fill: parent
                    GaussianBlur {
                        id: glowBlur
                        anchors.fill: parent
                        visible: false
                        source: glow
                        radius: root.object.innerGlowBlurRadius
                        samples: radius * 2 + 1
                        transparentBorder: true
                    }
                    OpacityMask {
                        anchors.fill: parent
                        source: glowBlur
                        maskSource: shape
                    }
                }
            }
        }
    }

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: root.radius
        visible: false
    }

    Repeater {
        model: root.effects ? 1 : 0
        delegate: DropShadow {
            objectName: "roundedBackgroundShadow"
            anchors.fill: layers
            source: layers
            radius: root.shadowRadius
            samples: Math.round(radius) * 2 + 1
            color: Qt.rgba(0, 0, 0, root.shadowOpacity)
            transparentBorder: true
        }
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
