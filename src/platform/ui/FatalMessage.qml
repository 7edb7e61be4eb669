import QtQuick
import QtQuick.Controls
import Vellumo.Platform

// The window a program ends with where its user would otherwise see nothing: why it cannot go on, and OK, which
// Return and Escape take too.
ApplicationWindow {
    id: root

    required property Environment environment
    required property string message

    width: 360
    height: Math.max(240, alert.implicitHeight + 80)
    visible: true
    color: root.environment.theme.background

    Alert {
        id: alert
        objectName: "fatalAlert"
        environment: root.environment
        isPresented: true
        title: root.title
        message: root.message
        onDismissed: Qt.quit()
    }
}
