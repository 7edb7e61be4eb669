pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Vellumo.Platform
import Vellumo.Screens
import Vellumo.App

// The onboarding card: the current page (pushed in from the side the last change went), the page dots and the
// Prev / Next / Close row, on the rounded background; a sideways drag on it swipes. Everything it shows and does
// belongs to its TipsView.
Item {
    id: root

    required property TipsViewObject view

    readonly property Theme theme: view.environment.theme
    readonly property real stackSpacing: 8
    readonly property int defaultAnimationDuration: 350
    // In a window too low for the card as drawn on a phone, the pages close up, so that the whole card, its text
    // and its buttons, fits between the import bar and the window's edge.
    readonly property bool lowWindow: Window.height > 0 && Window.height < 600
    readonly property real pageSpacing: lowWindow ? 8 : 14

    implicitHeight: card.implicitHeight + 24

    component TipRow: RowLayout {
        id: tipRow
        property string symbol
        property string text
        spacing: root.stackSpacing
        SystemImage {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            name: tipRow.symbol
            size: 20
            color: root.theme.primary
        }
        Text {
            Layout.fillWidth: true
            text: tipRow.text
            font: root.theme.body
            color: root.theme.primary
            wrapMode: Text.Wrap
        }
    }

    component Divider: Rectangle {
        implicitHeight: 1
        color: root.theme.separator
    }

    component SampleCode: Item {
        id: sample
        property alias image: code.image
        property real side
        implicitWidth: side + 8
        implicitHeight: side + 8

        Rectangle {
            id: plate
            anchors.fill: parent
            radius: 8
            color: "white"
            layer.enabled: true
            ImageView {
                id: code
                anchors.fill: parent
                anchors.margins: 4
                stretch: true
                radius: 10
                opacity: 0.9
            }
        }
        DropShadow {
            anchors.fill: plate
            source: plate
            radius: 8
            samples: 17
            color: Qt.rgba(0, 0, 0, 0.2)
            transparentBorder: true
            z: -1
        }
    }

    Component {
        id: welcomePage
        ColumnLayout {
            id: welcome
            spacing: 8
            Component.onCompleted: root.view.firstPageAppeared()

            // The sample codes shrink together where the card is too narrow for them side by side.
            readonly property real sampleScale: Math.min(1, (width - 3 * samples.spacing - 2 * 8) / (120 + 115))

            RowLayout {
                id: samples
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                Item { Layout.fillWidth: true }
                SampleCode {
                    objectName: "sampleCodeFoo"
                    side: Math.floor(120 * welcome.sampleScale)
                    image: root.view.firstSampleCode
                    readonly property bool inPlace: root.view.animationTrigger
                    rotation: inPlace ? -10 : 0
                    transform: Translate { x: root.view.animationTrigger ? 10 : 40; Behavior on x { SpringMove {} } }
                    opacity: inPlace ? 1 : 0
                    Behavior on rotation { SpringMove {} }
                    Behavior on opacity { SpringMove {} }
                }
                SampleCode {
                    objectName: "sampleCodeBar"
                    side: Math.floor(115 * welcome.sampleScale)
                    image: root.view.secondSampleCode
                    readonly property bool inPlace: root.view.animationTrigger
                    rotation: inPlace ? 10 : 0
                    transform: Translate { x: root.view.animationTrigger ? -10 : -40; Behavior on x { SpringMove {} } }
                    opacity: inPlace ? 1 : 0
                    Behavior on rotation { SpringMove {} }
                    Behavior on opacity { SpringMove {} }
                }
                Item { Layout.fillWidth: true }
            }
            Text {
                objectName: "welcomeTitle"
                Layout.fillWidth: true
                text: root.view.localized("Welcome")
                font: root.theme.title
                color: root.theme.primary
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "welcomeText"
                Layout.fillWidth: true
                text: root.view.localized("Vellumo helps you organize and show your QR codes with ease.")
                font: root.theme.body
                color: root.theme.primary
                opacity: 0.8
                wrapMode: Text.Wrap
            }
        }
    }

    // A spring of response 0.5 s and damping fraction 0.7.
    component SpringMove: NumberAnimation {
        duration: 500
        easing.type: Easing.OutBack
        easing.overshoot: 1.1
    }

    Component {
        id: importPage
        ColumnLayout {
            spacing: root.pageSpacing
            Item {
                Layout.preferredHeight: 42
                Layout.preferredWidth: 42
                SystemImage {
                    anchors.centerIn: parent
                    name: "qrcode"
                    size: 40
                    color: root.theme.primary
                }
                Item {
                    id: badge
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: 12
                    anchors.verticalCenterOffset: 12
                    width: plus.implicitHeight + 4
                    height: width
                    layer.enabled: true
                    layer.effect: DropShadow {
                        radius: 4
                        samples: 9
                        color: Qt.rgba(0, 0, 0, 0.2)
                        transparentBorder: true
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: root.theme.materialTint(Theme.UltraThin, root.theme.dark)
                    }
                    SystemImage {
                        id: plus
                        anchors.centerIn: parent
                        name: "plus"
                        size: 18
                        font.weight: Font.Medium
                        color: root.theme.primary
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                text: root.view.localized("Add your first QR Code.")
                font: root.theme.title3
                color: root.theme.primary
                wrapMode: Text.Wrap
            }
            Repeater {
                // The rows above the divider.
                model: 3
                delegate: TipRow {
                    required property int index
                    Layout.fillWidth: true
                    symbol: root.view.importRows[index].symbol
                    text: root.view.importRows[index].text
                }
            }
            Divider { Layout.fillWidth: true }
            TipRow {
                Layout.fillWidth: true
                symbol: root.view.importRows[3].symbol
                text: root.view.importRows[3].text
            }
        }
    }

    Component {
        id: anywherePage
        ColumnLayout {
            spacing: root.pageSpacing
            SystemImage {
                Layout.preferredHeight: 42
                name: "puzzlepiece.extension"
                size: 40
                color: root.theme.primary
            }
            Text {
                Layout.fillWidth: true
                text: root.view.localized("Use Vellumo anywhere.")
                font: root.theme.title3
                color: root.theme.primary
                wrapMode: Text.Wrap
            }
            Repeater {
                model: 3
                delegate: TipRow {
                    required property int index
                    objectName: "anywhereRow" + index
                    Layout.fillWidth: true
                    symbol: root.view.anywhereRows[index].symbol
                    text: root.view.anywhereRows[index].text
                }
            }
            Divider { Layout.fillWidth: true }
            TipRow {
                objectName: "anywhereRow3"
                Layout.fillWidth: true
                symbol: root.view.anywhereRows[3].symbol
                text: root.view.anywhereRows[3].text
            }
        }
    }

    AddRoundedBackground {
        id: card
        objectName: "tipsCard"
        x: 28
        width: root.width - 56
        implicitHeight: content.implicitHeight + 36
        height: implicitHeight
        object: root.view.background

        ColumnLayout {
            id: content
            x: 18
            y: 18
            width: card.width - 36
            spacing: 12

            StackView {
                id: pages
                objectName: "tipsPages"
                Layout.fillWidth: true
                Layout.preferredHeight: currentItem ? currentItem.implicitHeight : 0
                clip: true
                readonly property real shift: width
                replaceEnter: Transition {
                    NumberAnimation { property: "x"; from: root.view.direction ? pages.shift : -pages.shift; to: 0; duration: root.defaultAnimationDuration; easing.type: Easing.OutCubic }
                }
                replaceExit: Transition {
                    NumberAnimation { property: "x"; from: 0; to: root.view.direction ? -pages.shift : pages.shift; duration: root.defaultAnimationDuration; easing.type: Easing.OutCubic }
                }
                initialItem: [welcomePage, importPage, anywherePage][root.view.page]
                Behavior on Layout.preferredHeight { NumberAnimation { duration: root.defaultAnimationDuration; easing.type: Easing.OutCubic } }
            }

            Item {
                Layout.fillWidth: true
                Layout.topMargin: root.lowWindow ? 4 : 12
                Layout.bottomMargin: 4
                implicitHeight: Math.max(dots.implicitHeight, buttons.implicitHeight)

                Row {
                    id: dots
                    anchors.centerIn: parent
                    spacing: root.stackSpacing
                    Repeater {
                        model: 3
                        delegate: Rectangle {
                            required property int index
                            objectName: "tipsDot" + index
                            width: 8
                            height: 8
                            radius: 4
                            color: index === root.view.page ? root.theme.primary : root.theme.secondary
                        }
                    }
                }

                RowLayout {
                    id: buttons
                    anchors.fill: parent
                    FocusableButton {
                        id: prevButton
                        objectName: "tipsView.prev"
                        // Not shown on the first page, so not reached there; the keyboard it had goes on to "Next".
                        readonly property bool shown: root.view.page !== 0
                        opacity: shown ? 1 : 0
                        focusPolicy: shown || activeFocus ? Qt.TabFocus : Qt.NoFocus
                        onShownChanged: if (!shown && activeFocus) nextButton.forceActiveFocus(Qt.TabFocusReason)
                        focusTheme: root.theme
                        implicitWidth: implicitContentWidth
                        implicitHeight: implicitContentHeight + 8
                        onClicked: root.view.showPreviousTip()
                        contentItem: Row {
                            spacing: 2
                            SystemImage { name: "chevron.left"; size: root.theme.body.pixelSize + 2; color: root.theme.secondary; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: root.view.localized("Prev"); font: root.theme.body; color: root.theme.primary; anchors.verticalCenter: parent.verticalCenter }
                        }
                    }
                    Item { Layout.fillWidth: true }
                    FocusableButton {
                        id: closeButton
                        objectName: "tipsView.close"
                        focusTheme: root.theme
                        visible: root.view.page === 2
                        implicitWidth: implicitContentWidth
                        implicitHeight: implicitContentHeight + 8
                        // The card goes; the keyboard it had goes on to the next control.
                        onClicked: {
                            FocusRules.passFocusOn(closeButton)
                            root.view.closeTips()
                        }
                        contentItem: Text { text: root.view.localized("Close"); font: root.theme.body; color: root.theme.primary; verticalAlignment: Text.AlignVCenter }
                    }
                    FocusableButton {
                        id: nextButton
                        objectName: "tipsView.next"
                        // Hidden on the last page; the keyboard it had goes on to "Close", shown in its place.
                        readonly property bool shown: root.view.page !== 2
                        focusTheme: root.theme
                        visible: shown
                        onShownChanged: FocusRules.passFocus(nextButton, closeButton)
                        implicitWidth: implicitContentWidth
                        implicitHeight: implicitContentHeight + 8
                        onClicked: root.view.showNextTip()
                        contentItem: Row {
                            spacing: 2
                            Text { text: root.view.localized("Next"); font: root.theme.body; color: root.theme.primary; anchors.verticalCenter: parent.verticalCenter }
                            SystemImage { name: "chevron.right"; size: root.theme.body.pixelSize + 2; color: root.theme.secondary; anchors.verticalCenter: parent.verticalCenter }
                        }
                    }
                }
            }
        }

        // Watches the pointer without taking it: the buttons keep their taps and a vertical drag scrolls the screen.
        // Once the scroll view has the pointer, only the press and the release reach it.
        PointHandler {
            objectName: "tipsSwipe"
            onActiveChanged: active ? root.view.swipe.pointerPressed(point.scenePosition)
                                    : root.view.swipe.pointerReleased(point.scenePosition)
            onPointChanged: if (active) root.view.swipe.pointerMoved(point.scenePosition)
        }
    }

    Connections {
        target: root.view
        function onPageChanged() {
            pages.replace([welcomePage, importPage, anywherePage][root.view.page], {}, StackView.ReplaceTransition)
        }
    }
}
