import QtQuick
import Vellumo.Screens

// The accent gradient over an opaque white or black, filling its parent (under bars and the home indicator too);
// nothing at all when the object is clear.
Item {
    id: root

    required property GradientBackgroundViewObject object

    Rectangle {
        objectName: "gradientBacking"
        anchors.fill: parent
        visible: !root.object.isClear
        color: root.object.backingColor
    }
    Rectangle {
        objectName: "gradient"
        anchors.fill: parent
        visible: !root.object.isClear
        gradient: Gradient {
            GradientStop { position: 0; color: root.object.topColor }
            GradientStop { position: 1; color: root.object.bottomColor }
        }
    }
}
