pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Vellumo.Records
import Vellumo.Screens

// The reorderable favourites: the rows in a column that is the list's coordinate space, the floating copy of a
// lifted row above them, and one drag gesture over the whole column whose pointer goes to the FavoriteList18.
Item {
    id: root

    required property FavoriteList18Object view

    readonly property int defaultAnimationDuration: root.view.defaultAnimationDuration * 1000
    readonly property real rowInset: 28

    implicitHeight: stack.height

    Column {
        id: stack
        objectName: "favoriteStack"
        width: root.width
        spacing: root.view.spacing
        // While the copy glides into place the list takes no touches.
        enabled: !root.view.runningMoveAnimation

        Repeater {
            model: root.view.favorites
            delegate: Item {
                id: slot
                required property Favorite record
                required property int index
                readonly property FavoriteCellViewObject cell: root.view.cellFor(slot.record)
                property real laidOutY: 0
                property bool armed: false

                objectName: "favoriteSlot" + slot.index
                width: stack.width
                height: row.height

                // Rows that change places slide there; their frames are already in the new place.
                onYChanged: {
                    if (slot.armed && slot.y !== slot.laidOutY) {
                        slide.y += slot.laidOutY - slot.y
                        slideAnimation.restart()
                    }
                    slot.laidOutY = slot.y
                }
                // Qt 6.4's own types file declares Qt.callLater a property, not a method; qmllint's type check is
                // off for the call.
                Component.onCompleted: Qt.callLater(() => { slot.laidOutY = slot.y; slot.armed = true }) // qmllint disable type
                transform: Translate { id: slide }
                NumberAnimation {
                    id: slideAnimation
                    target: slide
                    property: "y"
                    to: 0
                    duration: root.defaultAnimationDuration
                    easing.type: Easing.InOutQuad
                }

                FavoriteCellView {
                    id: row
                    objectName: "favoriteRow"
                    x: root.rowInset
                    width: slot.width - 2 * root.rowInset
                    view: slot.cell
                    coordinateSpace: stack
                    // The lifted row keeps its place, unseen, under its copy.
                    opacity: slot.record === root.view.draggingItem ? 0 : 1
                }
            }
        }

        // Watches the pointer without taking it, so that a vertical drag still scrolls the screen.
        PointHandler {
            objectName: "listDrag"
            onActiveChanged: active ? root.view.dragGesture.pointerPressed(point.scenePosition)
                                    : root.view.dragGesture.pointerReleased(point.scenePosition)
            onPointChanged: if (active) root.view.dragGesture.pointerMoved(point.scenePosition)
        }
    }

    // The copy of the lifted row: follows the pointer, then glides into the row's slot.
    Item {
        id: floating
        objectName: "floatingCopy"
        width: stack.width
        height: stack.height
        visible: root.view.floatingCell !== null
        enabled: false

        property real dx: root.view.dragDifference.width
        property real dy: root.view.dragDifference.height
        Behavior on dx {
            enabled: root.view.runningMoveAnimation
            NumberAnimation { duration: root.defaultAnimationDuration; easing.type: Easing.InOutQuad }
        }
        Behavior on dy {
            enabled: root.view.runningMoveAnimation
            NumberAnimation { duration: root.defaultAnimationDuration; easing.type: Easing.InOutQuad }
        }

        // Made for each lifted row: a repeater of one, as a loader's component cannot be bound to this file's scope
        // in Qt 6.4.
        Item {
            id: floatingSlot
            objectName: "floatingCell"
            x: root.rowInset + floating.dx
            y: root.view.cellPositionYOnList + floating.dy
            width: stack.width - 2 * root.rowInset
            height: childrenRect.height

            Repeater {
                model: root.view.floatingCell !== null ? [root.view.floatingCell] : []
                delegate: FavoriteCellView {
                    required property FavoriteCellViewObject modelData
                    width: floatingSlot.width
                    view: modelData
                    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                    layer.effect: DropShadow {
                        radius: 10
                        samples: 21
                        color: Qt.rgba(0, 0, 0, 0.1)
                        transparentBorder: true
                    }
                }
            }
        }
    }
}
