import QtQuick
import QtQuick.Window
import Vellumo.App

Window {
    id: window
    objectName: "mainWindow"

    required property ContentViewObject content

    width: 390
    height: 844
    minimumWidth: 320
    minimumHeight: 480
    visible: true
    title: "Vellumo"

    ContentView {
        anchors.fill: parent
        object: window.content
    }
}
