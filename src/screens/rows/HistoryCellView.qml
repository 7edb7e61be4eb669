import QtQuick
import Vellumo.Platform
import Vellumo.Screens

// One row of a list of codes: icon, texts and the rounded background, offset by the swipe, with the delete mark
// behind it. Taps, the drag's translation and its grab changes go to the HistoryCellView, which decides.
Item {
    id: root

    required property HistoryCellViewObject view

    readonly property Theme theme: root.view.environment.theme
    // SwiftUI's default animation.
    readonly property int defaultAnimationDuration: 350

    implicitHeight: card.height
    // The keyboard opens the row as a tap does, and deletes it as a swipe does.
    activeFocusOnTab: true
    Keys.onPressed: event => event.accepted = root.view.keyPressed(event.key, event.isAutoRepeat, root)
    Accessible.role: Accessible.ListItem
    Accessible.name: root.view.hasTitle ? root.view.title + ", " + root.view.label : root.view.label

    // A removed row slides out by the width of the window it is shown in.
    Binding {
        target: root.view
        property: "screenWidth"
        value: root.Window.width
        when: root.Window.width > 0
    }

    Item {
        objectName: "deleteMarkHolder"
        anchors.fill: parent

        SystemImage {
            objectName: "deleteMark"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "xmark"
            size: 30
            font.bold: true
            color: root.theme.primary
            opacity: root.view.showsDeleteMark ? 0.2 : 0
            Behavior on opacity { NumberAnimation { duration: root.defaultAnimationDuration; easing.type: Easing.InOutQuad } }
        }
    }

    AddRoundedBackground {
        id: card
        objectName: "rowCard"
        object: root.view.background
        width: root.width
        height: content.implicitHeight + 28
        x: root.view.currentLocation
        Behavior on x {
            enabled: root.view.animatesLocation
            NumberAnimation { duration: 300; easing.type: Easing.OutQuad }
        }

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
        dragThreshold: 20
        onTapped: (eventPoint) => root.view.tapReleased(eventPoint.scenePressPosition, eventPoint.scenePosition)
    }

    DragHandler {
        objectName: "rowDrag"
        target: null
        yAxis.enabled: false
        dragThreshold: 20
        enabled: root.view.dragEnabled
        onTranslationChanged: root.view.dragChanged(translation.x)
        onGrabChanged: (transition, point) => root.view.dragGrabChanged(transition)
    }
}
