pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Vellumo.Platform

// The share sheet of a ShareLink: the item, and rows to copy it, save it to a file or open it with the default
// application.
Sheet {
    id: root

    required property ShareSheetItem link

    isPresented: link.isPresented
    onDismissed: link.isPresented = false
    detents: ["medium"]
    dragIndicatorShown: true

    component ShareRow: FocusableButton {
        id: row
        focusTheme: root.theme
        focusRadius: 12
        property string symbol
        Layout.fillWidth: true
        implicitHeight: 52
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
                text: row.text
                font: root.theme.body
                color: root.theme.primary
                Layout.fillWidth: true
            }
        }
        background: Rectangle {
            radius: 12
            color: row.down ? root.theme.quaternary : (root.theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.04))
        }
        leftPadding: 16
        rightPadding: 16
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        anchors.topMargin: 28
        spacing: 10

        Label {
            text: qsTr("Share")
            font: root.theme.headline
            color: root.theme.primary
        }
        Label {
            objectName: "shareItem"
            Layout.fillWidth: true
            text: root.link.item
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
            onClicked: saveDialog.open()
        }
        ShareRow {
            objectName: "shareOpen"
            symbol: "arrow.up.right"
            text: qsTr("Open with Default Application")
            enabled: root.link.canOpen
            onClicked: root.link.openItem()
        }
        Item { Layout.fillHeight: true }
    }

    FileDialog {
        id: saveDialog
        objectName: "shareSaveDialog"
        fileMode: FileDialog.SaveFile
        selectedFile: root.link.suggestedFileURL
        nameFilters: [qsTr("Text files (*.txt)"), qsTr("All files (*)")]
        onAccepted: root.link.saveItem(selectedFile)
    }
}
