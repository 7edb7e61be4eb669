import QtQuick
import Vellumo.Platform

// Draws a presented activity controller: the share sheet, for as long as the controller is presented.
Item {
    id: root

    required property UIActivityViewControllerObject controller
    required property Environment environment

    ShareSheet {
        objectName: "activitySheet"
        environment: root.environment
        link: root.controller.shareItem
    }
}
