pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellumo.Platform
import Vellumo.Screens
import Vellumo.App

// The acknowledgments sheet: the thank-you line and a button per credited project over the gradient.
Item {
    id: root

    required property AcknowledgmentsViewObject view
    required property Environment environment

    readonly property Theme theme: environment.theme

    GradientBackgroundView {
        anchors.fill: parent
        object: root.view.background
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: column
            width: parent.width

            RowLayout {
                x: 32
                width: parent.width - 64
                height: implicitHeight + 24 + 12
                SystemImage {
                    name: "heart.fill"
                    size: root.theme.body.pixelSize + 2
                    color: root.theme.systemRed
                }
                Text {
                    Layout.fillWidth: true
                    text: root.view.localized("Thanks to all the developers who made the following libraries:")
                    font: root.theme.body
                    color: root.theme.primary
                    wrapMode: Text.Wrap
                }
            }

            Column {
                x: 28
                width: parent.width - 56
                spacing: 8
                bottomPadding: 28

                Repeater {
                    model: root.view.projects
                    delegate: RoundedButtonStyle {
                        id: project
                        required property AcknowledgedProject modelData
                        required property int index
                        objectName: "projectRow" + index
                        width: parent.width
                        style: modelData.style
                        onClicked: root.view.openProject(index)

                        Column {
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: project.modelData.name
                                textFormat: Text.PlainText
                                font: root.theme.body
                                color: root.theme.accentColor
                                wrapMode: Text.Wrap
                            }
                            Text {
                                objectName: "projectLicence" + project.index
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: project.modelData.licence
                                textFormat: Text.PlainText
                                font: root.theme.footnote
                                color: root.theme.secondary
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
    }
}
