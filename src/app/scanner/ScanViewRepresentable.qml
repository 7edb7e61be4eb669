import QtQuick
import Vellumo.App

// Hosts the scanner controller: made when this view is, shown as soon as it exists.
Item {
    id: root
    objectName: "scanViewRepresentable"

    required property ScanViewRepresentableObject representable

    Component.onCompleted: representable.host()

    Loader {
        anchors.fill: parent
        active: root.representable.controller !== null
        sourceComponent: ScanQRViewController {
            controller: root.representable.controller
        }
    }
}
