import QtQuick
import QtQuick.Layouts
import Vellumo.Platform
import Vellumo.Screens

// What a row of a code shows: the link-kind icon (or "safari"), then the title over the text on one line each, or
// an untitled text on up to two lines that is always as tall as two. The row object gives title, the start of the text
// (label) and icon.
RowLayout {
    id: root

    required property CodeRowView row
    required property Theme theme

    spacing: 12

    Item {
        Layout.preferredWidth: 28
        Layout.preferredHeight: 28
        Layout.alignment: Qt.AlignVCenter

        QRCodeImage {
            objectName: "rowIcon"
            anchors.fill: parent
            visible: root.row.hasIcon
            image: root.row.iconImage
        }
        SystemImage {
            objectName: "rowSymbol"
            anchors.centerIn: parent
            visible: !root.row.hasIcon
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
            visible: root.row.hasTitle
            text: root.row.title
            textFormat: Text.PlainText
            font: root.theme.title3
            color: root.theme.primary
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            objectName: "rowSubtitle"
            Layout.fillWidth: true
            visible: root.row.hasTitle
            text: root.row.label
            textFormat: Text.PlainText
            font: root.theme.footnote
            color: root.theme.secondary
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            objectName: "rowText"
            Layout.fillWidth: true
            Layout.minimumHeight: twoLines.implicitHeight
            visible: !root.row.hasTitle
            text: root.row.label
            textFormat: Text.PlainText
            font: root.theme.body
            color: root.theme.primary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
    }

    // Measures two lines of the untitled text's style.
    Text {
        id: twoLines
        visible: false
        text: "\n"
        font: root.theme.body
    }
}
