import QtQuick
import QtQuick.Layouts
import Vellumo.Platform
import Vellumo.Detail

// One row of a list of codes: icon, texts and the rounded background, offset by the swipe, with the delete mark
// behind it. Taps, the drag's translation and its grab changes go to the HistoryCellView, which decides.
Item {
    id: root

    required property QtObject view

    readonly property QtObject theme: view.environment.theme
    // SwiftUI's default animation.
    readonly property int defaultAnimationDuration: 350

    implicitHeight: card.height
    Accessible.role: Accessible.ListItem
    Accessible.name: view.hasTitle ? view.title + ", " + view.url : view.url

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

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.topMargin: 14
            anchors.bottomMargin: 14
            spacing: 12

            Item {
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                Layout.alignment: Qt.AlignVCenter

                QRCodeImage {
                    objectName: "rowIcon"
                    anchors.fill: parent
                    visible: root.view.hasIcon
                    image: root.view.iconImage
                }
                SystemImage {
                    objectName: "rowSymbol"
                    anchors.centerIn: parent
                    visible: !root.view.hasIcon
                    name: "safari"
                    size: 28
                    color: root.theme.primary
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 2

                Text {
                    objectName: "rowTitle"
                    Layout.fillWidth: true
                    visible: root.view.hasTitle
                    text: root.view.title
                    textFormat: Text.PlainText
                    font: root.theme.title3
                    color: root.theme.primary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "rowSubtitle"
                    Layout.fillWidth: true
                    visible: root.view.hasTitle
                    text: root.view.url
                    textFormat: Text.PlainText
                    font: root.theme.footnote
                    color: root.theme.secondary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                // Untitled: up to two lines, and always as tall as two.
                Text {
                    objectName: "rowText"
                    Layout.fillWidth: true
                    Layout.minimumHeight: twoLines.implicitHeight
                    visible: !root.view.hasTitle
                    text: root.view.url
                    textFormat: Text.PlainText
                    font: root.theme.body
                    color: root.theme.primary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Text {
            id: twoLines
            visible: false
            text: "\n"
            font: root.theme.body
        }
    }

    TapHandler {
        objectName: "rowTap"
        dragThreshold: 20
        onTapped: root.view.tap()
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
