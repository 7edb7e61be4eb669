pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellumo.Platform

// The share sheet of a ShareLink: the item, and rows to copy it, save it to a file or open it with the default
// application.
Sheet {
    id: root

    required property ShareSheetItem link

    isPresented: link.isPresented
    onDismissed: link.isPresented = false
    detents: ["medium", "large"]
    dragIndicatorShown: true

    component ShareRow: FocusableButton {
        id: row
        focusTheme: root.theme
        focusRadius: 12
        property string symbol
        Layout.fillWidth: true
        // A text too long for one line wraps inside the row, which grows with it.
        implicitHeight: Math.max(52, implicitContentHeight + topPadding + bottomPadding)
        topPadding: 8
        bottomPadding: 8
        opacity: enabled ? 1 : 0.4
        contentItem: RowLayout {
            spacing: 14
            SystemImage {
                name: row.symbol
                size: 22
                color: root.theme.accentColor
                Layout.preferredWidth: 28
            }
            Label {
                objectName: row.objectName + "Text"
                text: row.text
                font: root.theme.body
                color: root.theme.primary
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
        background: Rectangle {
            radius: 12
            color: row.down ? root.theme.quaternary : (root.theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.04))
        }
        leftPadding: 16
        rightPadding: 16
    }

    // Scrolls where the window is too low for every row, as in the smallest window at the sheet's half height.
    Flickable {
        id: scroll
        objectName: "shareScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + content.y + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: content
            x: 20
            y: 28
            width: scroll.width - 40
            spacing: 10

            Label {
                text: qsTr("Share")
                font: root.theme.headline
                color: root.theme.primary
            }
            Label {
                objectName: "shareItem"
                Layout.fillWidth: true
                text: root.link.shownItem
                font: root.theme.callout
                color: root.theme.secondary
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            ShareRow {
                objectName: "shareCopy"
                symbol: "doc.on.doc"
                text: qsTr("Copy")
                onClicked: root.link.copyItem()
            }
            ShareRow {
                objectName: "shareSave"
                symbol: "square.and.arrow.down"
                text: qsTr("Save As…")
                // Each opening starts from the suggestion, not from where the last one ended.
                onClicked: saveDialog.open(root.link.suggestedFileURL)
            }
            ShareRow {
                objectName: "shareOpen"
                symbol: "arrow.up.right"
                text: qsTr("Open with Default Application")
                enabled: root.link.canOpen
                onClicked: root.link.openItem()
            }
            // Why the last row failed, as the screens' failure toasts say it: the sheet stays for another choice,
            // scrolled to show it.
            Rectangle {
                id: failureBox
                visible: root.link.failure !== ""
                onVisibleChanged: SheetRules.bringIntoView(scroll, failureBox)
                onHeightChanged: SheetRules.bringIntoView(scroll, failureBox)
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: parent.width
                implicitWidth: failureRow.implicitWidth + 32
                implicitHeight: failureRow.implicitHeight + 20
                radius: height / 2
                color: root.theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.06)
                RowLayout {
                    id: failureRow
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 8
                    SystemImage {
                        name: "questionmark.diamond.fill"
                        size: 20
                        color: root.theme.secondary
                    }
                    Label {
                        objectName: "shareFailure"
                        Layout.fillWidth: true
                        text: root.link.failure
                        font: root.theme.headline
                        color: root.theme.secondary
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    WindowFileDialog {
        id: saveDialog
        objectName: "shareSaveDialog"
        title: qsTr("Save As")
        mode: WindowFileDialog.SaveFile
        nameFilters: root.link.saveNameFilters
        onAccepted: file => root.link.saveItem(file)
    }
}
