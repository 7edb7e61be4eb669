import QtQuick
import QtQuick.Dialogs
import Vellumo.Platform

// The desktop's folder or file dialog for a DocumentPickerViewController; it opens as soon as it is shown and
// hands the answer to the controller.
Item {
    id: root

    required property DocumentPickerViewController controller
    property bool openWhenShown: true

    function open() {
        if (controller.picksFolders)
            folderDialog.open()
        else
            fileDialog.open()
    }

    // Qt 6.4's own types file declares Qt.callLater a property, not a method; qmllint's type check is off for the call.
    Component.onCompleted: if (openWhenShown) Qt.callLater(open) // qmllint disable type

    FolderDialog {
        id: folderDialog
        objectName: "documentPickerFolderDialog"
        onAccepted: root.controller.pick([selectedFolder])
        onRejected: root.controller.cancel()
    }

    FileDialog {
        id: fileDialog
        objectName: "documentPickerFileDialog"
        fileMode: root.controller.allowsMultipleSelection ? FileDialog.OpenFiles : FileDialog.OpenFile
        nameFilters: root.controller.nameFilters
        onAccepted: root.controller.pick(selectedFiles)
        onRejected: root.controller.cancel()
    }
}
