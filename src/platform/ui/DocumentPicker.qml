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

    Component.onCompleted: if (openWhenShown) Qt.callLater(open)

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
