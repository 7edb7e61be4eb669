import QtQuick
import Vellumo.Platform
import Vellumo.Screens

// The document picker of a DocumentPickerViewRepresentable: the desktop's dialog opens as soon as this is shown.
// finished() follows a pick or a cancel, so that whatever presented it can close.
Item {
    id: root

    required property DocumentPickerViewRepresentableObject object
    property bool openWhenShown: true

    signal finished()

    function open() {
        picker.open()
    }

    Connections {
        target: root.object.controller
        function onFinished() { root.finished() }
    }

    DocumentPicker {
        id: picker
        objectName: "documentPicker"
        anchors.fill: parent
        controller: root.object.controller
        openWhenShown: root.openWhenShown
    }
}
