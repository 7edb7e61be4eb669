pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Vellumo.Platform
import Vellumo.Records
import Vellumo.Screens

// The history section: header with the clear-all button, the empty hint or one row per entry, the lock overlay over
// the blurred list, the detail sheet and the clear-all alert. Everything it shows and does belongs to its
// HistoryListView.
Item {
    id: root

    required property HistoryListViewObject view

    readonly property Environment environment: root.view.environment
    readonly property Theme theme: root.environment.theme
    // SwiftUI's default animation and padding.
    readonly property int defaultAnimationDuration: 350
    readonly property real standardPadding: 16
    // The software renderer draws no blur; there the locked list is not drawn at all.
    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software

    implicitWidth: 390
    implicitHeight: Math.max(list.implicitHeight, root.view.showsLockOverlay ? overlay.implicitHeight : 0)

    Item {
        id: listHolder
        objectName: "historyList"
        width: root.width
        height: list.implicitHeight
        // No touches reach the list while the lock is shown.
        enabled: !root.view.lockShown
        property real blurRadius: root.view.blurRadius
        Behavior on blurRadius { NumberAnimation { duration: root.defaultAnimationDuration } }
        layer.enabled: root.effects && blurRadius > 0
        // The toolkit's fast blur needs about three times the platform's radius for the same softness.
        layer.effect: FastBlur { radius: Math.min(64, listHolder.blurRadius * 3.2); transparentBorder: true }
        opacity: !root.effects && root.view.showsLockOverlay ? 0 : 1

        Column {
            id: list
            width: parent.width
            spacing: 18

            move: Transition { NumberAnimation { properties: "y"; duration: root.defaultAnimationDuration; easing.type: Easing.InOutQuad } }
            add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: root.defaultAnimationDuration } }

            Item {
                width: list.width
                implicitHeight: header.implicitHeight

                RowLayout {
                    id: header
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 32
                    anchors.rightMargin: 32
                    spacing: 8

                    SystemImage {
                        name: "clock.arrow.circlepath"
                        size: root.theme.body.pixelSize
                        color: root.theme.primary
                    }
                    Text {
                        text: root.view.localized("History")
                        font: root.theme.body
                        color: root.theme.primary
                    }
                    Item { Layout.fillWidth: true }
                    FocusableButton {
                        id: clearButton
                        objectName: "clearHistoryButton"
                        focusTheme: root.theme
                        focusGap: -4
                        enabled: root.view.histories.count > 0
                        Accessible.name: root.view.localized("Remove All")
                        implicitWidth: 44
                        implicitHeight: 44
                        opacity: enabled ? (pressed ? 0.4 : 1) : 0.3
                        contentItem: SystemImage {
                            name: "trash"
                            size: root.theme.body.pixelSize + 2
                            color: root.theme.primary
                        }
                        background: null
                        onClicked: root.view.presentClearHistoryAlert()
                    }
                }
            }

            // The list fades in what it adds, this holder too; the hint within keeps its half opacity.
            Item {
                visible: root.view.histories.count === 0
                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: emptyText.implicitWidth
                implicitHeight: emptyText.implicitHeight

                Text {
                    id: emptyText
                    objectName: "emptyHistoryText"
                    padding: root.standardPadding
                    text: root.view.localized("No history yet")
                    font: root.theme.body
                    color: root.theme.primary
                    opacity: 0.5
                }
            }

            Repeater {
                objectName: "historyRows"
                model: root.view.histories

                delegate: Item {
                    id: rowHolder
                    required property History record
                    required property int index
                    objectName: "historyRow" + rowHolder.index
                    width: list.width
                    implicitHeight: cell.implicitHeight
                    height: implicitHeight

                    HistoryCellView {
                        id: cell
                        x: 28
                        width: parent.width - 56
                        view: root.view.cellFor(rowHolder.record)
                    }
                }
            }
        }
    }

    Item {
        id: overlay
        objectName: "lockOverlay"
        anchors.centerIn: parent
        implicitWidth: lockColumn.implicitWidth
        implicitHeight: lockColumn.implicitHeight
        width: implicitWidth
        height: implicitHeight
        visible: opacity > 0
        opacity: root.view.showsLockOverlay ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: root.defaultAnimationDuration } }

        Column {
            id: lockColumn
            padding: root.standardPadding

            SystemImage {
                objectName: "lockSymbol"
                anchors.horizontalCenter: parent.horizontalCenter
                name: root.view.lockSymbol
                size: 60
                color: root.theme.primary
                padding: root.standardPadding
            }
            Text {
                objectName: "unlockText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.view.unlockText
                font: root.theme.title3
                color: root.theme.primary
                horizontalAlignment: Text.AlignHCenter
                padding: root.standardPadding
            }
        }

        TapHandler {
            enabled: root.view.showsLockOverlay
            onTapped: root.view.unlockHistory()
        }
        // The keyboard unlocks it as a tap does.
        activeFocusOnTab: root.view.showsLockOverlay || activeFocus
        Keys.onPressed: event => {
            if (FocusRules.presses(event.key) && !event.isAutoRepeat) {
                event.accepted = true
                root.view.unlockHistory()
            }
        }
        FocusRing {
            theme: root.theme
            controlRadius: 12
        }
    }

    Sheet {
        objectName: "historyDetailSheet"
        environment: root.view.sheetEnvironment
        presentation: root.view.detailView ? root.view.detailView.presentation : null
        isPresented: root.view.isPresentedDetailSheet
        onDismissed: root.view.isPresentedDetailSheet = false

        // The detail screen of each presentation, or the bare background while there is none: a repeater of one
        // each, as a loader's component cannot be bound to this file's scope in Qt 6.4.
        Repeater {
            model: root.view.detailView ? [root.view.detailView] : []
            delegate: QRDetailView {
                required property QRDetailViewObject modelData
                anchors.fill: parent
                view: modelData
            }
        }
        Repeater {
            model: root.view.detailView ? 0 : 1
            delegate: GradientBackgroundView {
                anchors.fill: parent
                object: root.view.sheetBackground
            }
        }
    }

    Alert {
        objectName: "clearHistoryAlert"
        environment: root.environment
        isPresented: root.view.isPresentedClearHistoryAlert
        title: root.view.localized("Are you sure you want to delete all histories?")
        buttons: root.view.clearHistoryAlertButtons
        onTriggered: index => root.view.clearHistoryAlertButtonChosen(index)
        onDismissed: root.view.isPresentedClearHistoryAlert = false
    }
}
