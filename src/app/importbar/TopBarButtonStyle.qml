pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Vellumo.Platform
import Vellumo.App

// One segment of the import bar in TopBarButtonStyle: the fill rounded only on the bar's outer end, a sheen and a
// grown symbol while pressed. Presses go to the style.
FocusableButton {
    id: button

    required property TopBarButtonStyleObject style
    property string symbol
    property real symbolSize: 22
    property real symbolScale: 1
    property color symbolColor: "black"

    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software

    // Inside the segment, which its neighbour would cover.
    focusTheme: style.environment.theme
    focusRadius: style.radius
    focusGap: -3
    onPressedChanged: style.isPressed = pressed
    Accessible.role: Accessible.Button

    background: Item {
        // Rounded corners only on the outer side: a wider rounded rectangle cut by the segment's edge.
        Item {
            anchors.fill: parent
            clip: true
            Rectangle {
                objectName: "topBarSegmentFill"
                readonly property real r: Math.max(button.style.leadingRadius, button.style.trailingRadius)
                x: button.style.leadingRadius > 0 ? 0 : -r
                width: parent.width + (button.style.leadingRadius > 0 || button.style.trailingRadius > 0 ? r : 0)
                height: parent.height
                radius: r
                color: button.style.fillColor
            }
        }
        Item {
            objectName: "topBarSegmentSheen"
            anchors.fill: parent
            clip: true
            opacity: button.style.sheenOpacity
            Behavior on opacity { NumberAnimation { duration: 150 } }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0) }
                    GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 1) }
                    GradientStop { position: 1.0; color: Qt.rgba(1, 1, 1, 1) }
                }
                layer.enabled: button.effects
                layer.effect: FastBlur { radius: button.style.sheenBlurRadius * 2 }
            }
        }
    }

    contentItem: Item {
        SystemImage {
            objectName: "topBarSymbol"
            anchors.centerIn: parent
            name: button.symbol
            size: button.symbolSize
            color: button.symbolColor
            scale: button.symbolScale * button.style.labelScale
            Behavior on scale { NumberAnimation { duration: 150 } }
        }
    }
}
