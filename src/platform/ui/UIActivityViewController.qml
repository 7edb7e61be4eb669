import QtQuick

// Draws a presented activity controller: the share sheet, for as long as the controller is presented.
Item {
    id: root

    required property QtObject controller
    required property QtObject environment

    ShareSheet {
        objectName: "activitySheet"
        environment: root.environment
        link: root.controller
    }
}
