pragma ComponentBehavior: Bound

import QtQuick
import Vellumo.Screens

// Draws an AddRoundedBackground behind its children as one shared picture (fill, sheen, rim, inner glow and shadow),
// the pressed look springing into place. The whole piece (children included) grows while pressed unless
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

    RoundedBackgroundPainting {
        id: painting
        objectName: "roundedBackgroundPainting"
        anchors.fill: parent
        anchors.margins: -painting.shadowMargin
        object: root.object
        sheenOpacity: Math.max(0, root.sheenOpacity)
        shadowOpacity: root.shadowOpacity
        shadowRadius: root.shadowRadius
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
