import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Vellumo.Platform
import Vellumo.Screens
import Vellumo.App

// The main screen: the import bar above (or below) a scroll area holding the tips, the favourites and the history,
// on the accent gradient; the two import toasts over everything and the settings sheet.
// The tips and the settings are made by Loaders, which in Qt 6.4 refuse bound components, so this file cannot bind
// its components; qmllint then cannot see the ids its components use, on the lines marked.
Item {
    id: root

    required property ContentViewObject object

    // The parts that other parts of the application add to the list stack and the sheets.

    readonly property Environment environment: object.environment
    readonly property Theme theme: environment.theme
    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property bool buttonsAtBottom: object.moveButtonsToBottom

    // The default animation of the layout's changes (while the object animates the layout).
    component LayoutAnimation: NumberAnimation {
        duration: 350
        easing.type: Easing.InOutQuad
    }

    // The keyboard starts here; the scroll keys that nothing took move the list.
    focus: true
    Keys.onPressed: event => event.accepted = focusScroll.scrollByKey(event.key, event.modifiers)

    // What the keyboard reaches in the scroll area is kept in view, clear of the faded edges.
    KeyboardFocusScroll {
        id: focusScroll
        flickable: flickable
        inset: 40
    }

    GradientBackgroundView {
        id: background
        anchors.fill: parent
        object: root.object.background
    }

    Item {
        id: column
        objectName: "contentColumn"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.object.columnMaximumWidth < 0 ? parent.width : Math.min(parent.width, root.object.columnMaximumWidth)

        readonly property real barBlock: topButtons.implicitHeight + 48

        // The bar is held before or after the scroll area, as it is shown, so that the keyboard reaches it in
        // reading order.
        Item {
            id: barBefore
            anchors.fill: parent
            z: 10
        }
        TopButtonsView {
            id: topButtons
            objectName: "topButtonsView"
            parent: root.buttonsAtBottom ? barAfter : barBefore
            object: root.object.topButtons
            width: column.width
            height: implicitHeight
            y: root.buttonsAtBottom ? column.height - column.barBlock + 24 : 24
            Behavior on y { enabled: root.object.animatesLayout; LayoutAnimation {} }
        }

        Item {
            id: scrollArea
            objectName: "scrollArea"
            width: column.width
            y: root.buttonsAtBottom ? 18 : column.barBlock
            height: column.height - column.barBlock - (root.buttonsAtBottom ? 18 : 0)
            Behavior on y { enabled: root.object.animatesLayout; LayoutAnimation {} }
            Behavior on height { enabled: root.object.animatesLayout; LayoutAnimation {} }

            // The scroll view reaches 40 points beyond the column on every side; the list stack puts them back.
            Flickable {
                id: flickable
                objectName: "contentScrollView"
                anchors.fill: parent
                anchors.margins: -40
                contentWidth: width
                contentHeight: listStack.y + listStack.height
                interactive: !root.object.scrollDisabled
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                // At the column's edge: the scroll view's own edge lies outside the column, where nothing is drawn.
                ScrollBar.vertical: ScrollBar {
                    objectName: "contentScrollBar"
                    parent: scrollArea
                    x: scrollArea.width - width
                    height: scrollArea.height
                    policy: ScrollBar.AsNeeded
                }

                layer.enabled: root.effects
                layer.effect: OpacityMask { maskSource: edgeMask } // qmllint disable unqualified

                Column {
                    id: listStack
                    objectName: "listStack"
                    x: 40
                    y: 40
                    width: flickable.width - 80
                    spacing: 8
                    // Bottom padding of 24 and the 40 of the scroll view's overhang.
                    bottomPadding: 24
                    height: implicitHeight + 40

                    Loader {
                        objectName: "tipsLoader"
                        width: parent.width
                        active: root.object.tipsView !== null
                        visible: active
                        sourceComponent: TipsView {
                            view: root.object.tipsView // qmllint disable unqualified
                        }
                        // Closer to the import bar above it.
                        transform: Translate { y: root.buttonsAtBottom ? 0 : -8 }
                    }
                    FavoriteListView {
                        objectName: "favoriteListView"
                        z: 2
                        width: parent.width
                        height: implicitHeight
                        view: root.object.favoriteList
                        Behavior on height { enabled: root.object.animatesLayout; LayoutAnimation {} }
                    }
                    Item {
                        objectName: "listDivider"
                        width: parent.width
                        height: 25
                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.leftMargin: 38
                            anchors.rightMargin: 38
                            anchors.verticalCenter: parent.verticalCenter
                            height: 1
                            color: root.theme.separator
                        }
                    }
                    HistoryListView {
                        objectName: "historyListView"
                        z: 1
                        width: parent.width
                        height: implicitHeight
                        view: root.object.historyList
                        Behavior on height {
                            objectName: "historyHeightAnimation"
                            enabled: root.object.animatesLayout
                            LayoutAnimation {}
                        }
                    }

                    move: Transition {
                        enabled: root.object.animatesLayout
                        LayoutAnimation { properties: "y" }
                    }
                }
            }

            // Soft edges, within the column: the 40 points above and below it fade into the gradient, and so do its
            // first and last 30 points across (rows swiped aside fade out there); nothing shows beside it.
            Item {
                id: edgeMask
                objectName: "edgeMask"
                anchors.fill: flickable
                visible: false
                layer.enabled: true

                Column {
                    id: verticalEdges
                    x: 40
                    width: parent.width - 80
                    height: parent.height
                    visible: false
                    layer.enabled: true
                    Rectangle {
                        width: parent.width; height: 40
                        gradient: Gradient {
                            GradientStop { position: 0.0; color: "transparent" }
                            GradientStop { position: 1.0; color: "black" }
                        }
                    }
                    Rectangle { width: parent.width; height: Math.max(0, parent.height - 80); color: "black" }
                    Rectangle {
                        width: parent.width; height: 40
                        gradient: Gradient {
                            GradientStop { position: 0.0; color: "black" }
                            GradientStop { position: 1.0; color: "transparent" }
                        }
                    }
                }
                Row {
                    id: horizontalEdges
                    x: 40
                    width: parent.width - 80
                    height: parent.height
                    visible: false
                    layer.enabled: true
                    Rectangle {
                        objectName: "leadingEdgeFade"
                        width: 30; height: parent.height
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0.0; color: "transparent" }
                            GradientStop { position: 1.0; color: "black" }
                        }
                    }
                    Rectangle { width: Math.max(0, parent.width - 60); height: parent.height; color: "black" }
                    Rectangle {
                        objectName: "trailingEdgeFade"
                        width: 30; height: parent.height
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0.0; color: "black" }
                            GradientStop { position: 1.0; color: "transparent" }
                        }
                    }
                }
                // Both fades at once.
                OpacityMask {
                    x: verticalEdges.x
                    width: verticalEdges.width
                    height: verticalEdges.height
                    source: verticalEdges
                    maskSource: horizontalEdges
                }
            }
        }

        Item {
            id: barAfter
            anchors.fill: parent
            z: 10
        }
    }

    Sheet {
        id: settingsSheet
        objectName: "settingsSheet"
        environment: root.environment
        presentation: root.object.settingsView !== null ? root.object.settingsView.presentation : null
        isPresented: root.object.isPresentingSettings
        onDismissed: root.object.isPresentingSettings = false
        Loader {
            objectName: "settingsContent"
            anchors.fill: parent
            active: root.object.settingsView !== null
            sourceComponent: SettingsView {
                view: root.object.settingsView // qmllint disable unqualified
            }
        }
    }

    ActionResultView {
        objectName: "noNewContentToast"
        anchors.fill: parent
        object: root.object.noNewContentToast
        backdrop: column
    }
    ActionResultView {
        objectName: "noCodeInImageToast"
        anchors.fill: parent
        object: root.object.noCodeInImageToast
        backdrop: column
    }
    ActionResultView {
        objectName: "tooLongToast"
        anchors.fill: parent
        object: root.object.tooLongToast
        backdrop: column
    }
    ActionResultView {
        objectName: "notSavedToast"
        anchors.fill: parent
        object: root.object.notSavedToast
        backdrop: column
    }
}
