import QtQuick
import Vellumo.Platform

// The loader's view: clear, hosting the root view once content was found, or the alert that nothing was.
Item {
    id: root

    required property QtObject loader

    Loader {
        objectName: "contentHost"
        anchors.fill: parent
        active: root.loader.contentView !== null
        sourceComponent: Component {
            ActionContentView {
                view: root.loader.contentView
            }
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
