pragma ComponentBehavior: Bound

import QtQuick
import Vellumo.App

// Hosts the scanner controller: made when this view is, shown as soon as it exists.
Item {
    id: root
    objectName: "scanViewRepresentable"

    required property ScanViewRepresentableObject representable

    Component.onCompleted: representable.host()

    // Made once the controller is (a repeater of one, as a loader's component cannot be bound to this file's scope
    // in Qt 6.4).
    Repeater {
        model: root.representable.controller !== null ? [root.representable.controller] : []
        delegate: ScanQRViewController {
            required property ScanQRViewControllerObject modelData
            anchors.fill: parent
            controller: modelData
        }
    }
}
