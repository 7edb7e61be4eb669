import QtQuick
import Vellumo.Platform

// The mark of the control that has the keyboard, one look for every control: a ring around its parent (or inside
// it, with a negative gap, where neighbours or the edge of an alert would cover it), drawn while the control has the
// keyboard focus. Controls take the focus by the keyboard only, so a click draws no ring.
Rectangle {
    id: ring

    // The control whose focus the ring shows; the parent, unless the ring sits in a part of it.
    property Item control: parent
    property Theme theme: null
    // The control's corner radius, which the ring follows at its distance.
    property real controlRadius: 0
    property real gap: 3
    property color ringColor: theme ? theme.primary : "black"

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -gap
    z: 100
    radius: Math.max(0, controlRadius + gap)
    color: "transparent"
    border.width: 2
    border.color: ringColor
    visible: control !== null && control.activeFocus
}
