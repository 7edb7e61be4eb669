import QtQuick
import Vellumo.Platform
import Vellumo.Screens

// The result toast, a layer over its owner's content: while shown, a nearly clear veil over the whole window takes
// the touches, and a frosted card in the middle shows the symbol over the text; it fades in and out.
Item {
    id: root

    required property ActionResultViewObject object
    // What the card's material blurs: the owner's content below (never an ancestor of this toast).
    property Item backdrop: null

    readonly property Theme theme: root.object.environment.theme
    readonly property bool presented: root.object.isPresented

    Rectangle {
        objectName: "toastBackdrop"
        anchors.fill: parent
        color: root.theme.background
        opacity: root.presented ? 0.01 : 0

        MouseArea {
            anchors.fill: parent
            enabled: root.presented
        }
    }

    Item {
        id: card
        objectName: "toastCard"
        anchors.centerIn: parent
        // As wide as its text needs, up to the window's width less a margin on each side, where the text wraps.
        width: Math.max(180, Math.min(Math.max(symbol.width, label.implicitWidth), root.width - 2 * 16 - 60) + 60)
        height: column.implicitHeight + 60
        opacity: root.presented ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

        MaterialBackground {
            anchors.fill: parent
            theme: root.theme
            material: Theme.UltraThin
            radius: 16
            backdrop: root.backdrop
        }

        Column {
            id: column
            anchors.centerIn: parent
            width: card.width - 60
            spacing: 12
            SystemImage {
                id: symbol
                objectName: "toastSymbol"
                anchors.horizontalCenter: parent.horizontalCenter
                name: root.object.systemImageName
                size: 60
                color: root.theme.primary
            }
            Text {
                id: label
                objectName: "toastText"
                width: parent.width
                text: root.object.text
                font: root.theme.title3
                color: root.theme.primary
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
