import QtQuick

// Read-only text that can be selected and copied, wrapping by words, exactly as high as its text at its width.
Item {
    id: root

    required property QtObject object
    // The text's colour; the text view draws in the primary colour of its surroundings.
    property color textColor: "black"

    implicitHeight: object.text, object.font, object.heightForWidth(width)

    TextEdit {
        objectName: "selectableText"
        anchors.fill: parent
        text: root.object.text
        font: root.object.font
        color: root.textColor
        readOnly: true
        selectByMouse: true
        selectByKeyboard: true
        wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
        textFormat: TextEdit.PlainText
        padding: 0
        selectionColor: Qt.rgba(0.04, 0.52, 1, 0.3)
        selectedTextColor: root.textColor
    }
}
