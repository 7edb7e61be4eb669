import QtQuick
import QtQuick.Controls
import Vellumo.Platform
import Vellumo.App

// Over the camera picture: the hint at the top, the viewfinder mark in the middle and the torch button at the
// bottom; or, when camera access is denied or there is no camera, a message (with the button to the desktop's
// camera settings where access is what is missing).
Item {
    id: root
    objectName: "scanOverlayView"

    required property ScanOverlayViewObject overlay
    // The camera picture, for the materials to blur; without it they are tinted only.
    property Item backdrop: null

    readonly property Theme theme: overlay.environment.theme
    // SwiftUI's default padding.
    readonly property real defaultPadding: 16

    Item {
        id: scanning
        objectName: "scanningForm"
        anchors.fill: parent
        visible: !root.overlay.showsMessage

        Component.onCompleted: if (visible) root.overlay.appear()
        onVisibleChanged: if (visible) root.overlay.appear()

        Item {
            objectName: "hint"
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.topMargin: 32
            width: hintText.implicitWidth + 16
            height: hintText.implicitHeight + 16

            MaterialBackground {
                anchors.fill: parent
                theme: root.overlay.darkTheme
                material: Theme.Thin
                radius: 8
                backdrop: root.backdrop
            }
            Text {
                id: hintText
                objectName: "hintText"
                anchors.centerIn: parent
                text: root.overlay.localized("Find a QR code to scan")
                font: root.overlay.darkTheme.footnote
                color: root.overlay.darkTheme.primary
            }
        }

        FocusableButton {
            id: torchButton
            objectName: "torchButton"
            // Light on the camera's picture.
            focusTheme: root.overlay.darkTheme
            focusRadius: width / 2
            visible: root.overlay.hasTorch
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottomMargin: 24
            width: implicitContentWidth + 2 * root.defaultPadding
            height: implicitContentHeight + 2 * root.defaultPadding

            readonly property Theme look: root.overlay.isTorchOn ? root.overlay.lightTheme : root.overlay.darkTheme

            onClicked: root.overlay.toggleTorch()

            background: MaterialBackground {
                theme: torchButton.look
                material: Theme.Thin
                radius: width / 2
                backdrop: root.backdrop
            }
            contentItem: SystemImage {
                objectName: "torchSymbol"
                name: root.overlay.torchSymbol
                size: 30
                color: torchButton.look.primary
            }
        }

        SystemImage {
            objectName: "viewfinder"
            anchors.centerIn: parent
            name: "viewfinder"
            size: 256
            font.weight: Font.Thin
            color: "white"
            opacity: 0.5
        }
    }

    Rectangle {
        objectName: "permissionForm"
        anchors.fill: parent
        visible: root.overlay.showsMessage
        color: "black"

        // The picture behind takes no touches while the message shows.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            anchors.centerIn: parent
            width: parent.width

            SystemImage {
                objectName: "permissionSymbol"
                anchors.horizontalCenter: parent.horizontalCenter
                padding: root.defaultPadding
                name: root.overlay.messageSymbol
                size: 60
                color: "white"
            }
            Text {
                objectName: "permissionText"
                width: parent.width
                padding: root.defaultPadding
                text: root.overlay.messageText
                font: root.theme.title3
                color: "white"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            FocusableButton {
                id: settingsButton
                objectName: "openSettingsButton"
                focusTheme: root.theme
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.overlay.offersSettings
                padding: 8
                onClicked: root.overlay.openSettings()
                contentItem: Text {
                    text: root.overlay.localized("Open Settings")
                    font: root.theme.body
                    color: root.theme.accentColor
                    opacity: settingsButton.pressed ? 0.5 : 1
                }
            }
        }
    }
}
