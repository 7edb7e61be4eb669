import QtQuick
import QtQuick.Layouts
import Vellumo.Platform
import Vellumo.Detail

// One favourite of the reorderable list: icon, texts and the rounded background. Taps, the pointer's press, moves
// and release, and the row's frame in the list's coordinate space go to the FavoriteCellView, which decides.
Item {
    id: root

    required property QtObject view
    // The list's own coordinate space, in which the row measures its top edge; none for a copy that measures nothing.
    property Item coordinateSpace: null

    readonly property QtObject theme: view.environment.theme

    implicitHeight: card.height
    Accessible.role: Accessible.ListItem
    Accessible.name: view.hasTitle ? view.title + ", " + view.url : view.url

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
        onTapped: root.view.handleRowTap()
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
