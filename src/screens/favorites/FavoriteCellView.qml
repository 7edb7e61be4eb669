import QtQuick
import Vellumo.Platform
import Vellumo.Screens

// One favourite of the reorderable list: icon, texts and the rounded background. Taps, the pointer's press, moves
// and release, and the row's frame in the list's coordinate space go to the FavoriteCellView, which decides.
Item {
    id: root

    required property FavoriteCellViewObject view
    // The list's own coordinate space, in which the row measures its top edge; none for a copy that measures nothing.
    property Item coordinateSpace: null

    readonly property Theme theme: root.view.environment.theme

    implicitHeight: card.height
    // The keyboard opens the row as a tap does, and moves it as a drag does.
    activeFocusOnTab: true
    Keys.onPressed: event => event.accepted = root.view.keyPressed(event.key, event.modifiers, event.isAutoRepeat)
    Accessible.role: Accessible.ListItem
    Accessible.name: root.view.hasTitle ? root.view.title + ", " + root.view.label : root.view.label

    // The frame in the coordinate space as laid out (slide animations move only the picture, not the frame).
    function reportFrame() {
        if (!coordinateSpace)
            return
        let top = 0
        let item = root
        for (; item && item !== coordinateSpace; item = item.parent)
            top += item.y
        if (item === coordinateSpace)
            view.observeFrame(top, root.height)
    }
    Component.onCompleted: reportFrame()
    onYChanged: reportFrame()
    onHeightChanged: reportFrame()
    Connections {
        target: root.parent
        function onYChanged() { root.reportFrame() }
    }

    AddRoundedBackground {
        id: card
        objectName: "rowCard"
        object: root.view.background
        width: root.width
        height: content.implicitHeight + 28

        RowLabel {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.topMargin: 14
            anchors.bottomMargin: 14
            row: root.view
            theme: root.theme
        }
        FocusRing {
            control: root
            theme: root.theme
            controlRadius: 12
        }
    }

    TapHandler {
        objectName: "rowTap"
        onTapped: root.view.tapEnded()
    }

    // The long press: the object times it and judges the movement.
    PointHandler {
        objectName: "rowPress"
        onActiveChanged: {
            if (active)
                root.view.pressBegan(point.scenePosition.x, point.scenePosition.y)
            else
                root.view.pressEnded()
        }
        onPointChanged: if (active) root.view.pressMoved(point.scenePosition.x, point.scenePosition.y)
    }
}
