pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import Vellumo.Extension
import Vellumo.Platform

// Sendlet's window: nothing of its own but the loader's sheet or alert, over a see-through background. Started
// without a request, it waits for a drop or a paste.
Window {
    id: window

    required property Sendlet sendlet

    readonly property Theme theme: sendlet.environment.theme

    objectName: "sendletWindow"
    width: 390
    height: 844
    minimumWidth: 320
    minimumHeight: 480
    visible: true
    title: "Sendlet"
    color: "transparent"

    onClosing: sendlet.windowClosing()

    // The loader once a request came: a repeater of one, as a loader's component cannot be bound to this file's
    // scope in Qt 6.4.
    Repeater {
        objectName: "loaderHost"
        model: window.sendlet.loader !== null ? 1 : 0
        delegate: ActionLoader {
            anchors.fill: parent
            loader: window.sendlet.loader
        }
    }

    Rectangle {
        objectName: "dropTarget"
        anchors.fill: parent
        visible: window.sendlet.loader === null
        color: window.theme.secondaryBackground

        Rectangle {
            anchors.fill: parent
            anchors.margins: 24
            radius: 16
            color: "transparent"
            border.width: 2
            border.color: window.theme.tertiary

            Text {
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Drop an image, a link or a text here, or paste one."
                font: window.theme.body
                color: window.theme.secondary
            }
        }

        TapHandler {
            // A click gives the window the keyboard, for the paste.
            onTapped: window.requestActivate()
        }
    }

    Shortcut {
        sequences: window.sendlet.pasteKeys
        enabled: window.sendlet.loader === null
        onActivated: window.sendlet.paste()
    }

    // Escape leaves the waiting window as it leaves a sheet; the close keys are the program's, in every state.
    Shortcut {
        sequence: "Esc"
        enabled: window.sendlet.loader === null
        onActivated: window.sendlet.windowClosing()
    }
}
