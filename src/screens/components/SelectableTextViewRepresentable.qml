import QtQuick
import Vellumo.Screens

// Read-only text that can be selected and copied, wrapping by words, exactly as high as its text at its width.
Item {
    id: root

    required property SelectableTextViewRepresentableObject object
    // The text's colour; the text view draws in the primary colour of its surroundings.
    property color textColor: "black"

    implicitHeight: root.fittingHeight(root.object.shownText, root.object.font, root.width)

    // The object's height for the width; the text and the font are passed as well, so that the height follows them
    // (reads whose values go unused are dropped when the binding is compiled).
    function fittingHeight(text: string, font: font, width: real): real {
        return root.object.heightForWidth(width)
    }

    // A finger on the text scrolls what holds it; the mouse selects.
    MouseOnlySelection {
        target: edit
    }

    TextEdit {
        id: edit
        objectName: "selectableText"
        anchors.fill: parent
        text: root.object.shownText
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
