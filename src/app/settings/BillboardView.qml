pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Vellumo.Platform
import Vellumo.Screens
import Vellumo.App

// The maker's other applications: a row each with icon, name and description; the first wears the "New" badge
// while its object says so.
Column {
    id: root

    required property BillboardViewObject object
    required property Environment environment

    readonly property Theme theme: environment.theme

    spacing: 12

    Repeater {
        model: root.object.rows
        delegate: Item {
            id: entry
            required property BillboardRow modelData
            required property int index
            width: root.width
            height: button.height

            RoundedButtonStyle {
                id: button
                objectName: "billboardRow" + entry.index
                width: parent.width
                style: entry.modelData.style
                onClicked: root.object.tapRow(entry.index)

                RowLayout {
                    spacing: 12
                    ImageView {
                        Layout.preferredWidth: 50
                        Layout.preferredHeight: 50
                        image: entry.modelData.icon
                        radius: 12
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: "transparent"
                            border.color: "gray"
                            border.width: 0.1
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: entry.modelData.name
                            textFormat: Text.PlainText
                            font: root.theme.title3
                            color: root.theme.primary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: entry.modelData.description
                            textFormat: Text.PlainText
                            font: root.theme.subheadline
                            color: root.theme.secondary
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            Rectangle {
                objectName: "newBadge" + entry.index
                visible: root.object.showNew && root.object.showsBadge(entry.index)
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.rightMargin: -6
                anchors.topMargin: -6
                width: badgeText.implicitWidth + 12
                height: badgeText.implicitHeight + 12
                radius: height / 2
                color: root.theme.systemYellow
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: root.object.localized("New")
                    font: root.theme.caption
                    color: root.theme.background
                }
            }
        }
    }
}
