pragma ComponentBehavior: Bound

import QtQuick
import Vellumo.Extension
import Vellumo.Platform

// The loader's view: clear, hosting the root view once content was found, or the alert that nothing was.
Item {
    id: root

    required property ActionLoaderObject loader

    // The content view once content was found: a repeater of one, as a loader's component cannot be bound to this
    // file's scope in Qt 6.4.
    Repeater {
        objectName: "contentHost"
        model: root.loader.contentView !== null ? 1 : 0
        delegate: ActionContentView {
            anchors.fill: parent
            view: root.loader.contentView
        }
    }

    Alert {
        objectName: "noContentAlert"
        environment: root.loader.environment
        isPresented: root.loader.isPresentedNoContentAlert
        title: root.loader.noContentTitle
        buttons: [{ text: "OK", role: "default" }]
        onTriggered: root.loader.completeAfterNoContent()
        onDismissed: root.loader.isPresentedNoContentAlert = false
    }
}
