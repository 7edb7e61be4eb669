pragma ComponentBehavior: Bound

import QtQuick
import Qt5Compat.GraphicalEffects
import Vellumo.Platform
import Vellumo.App

// The import bar: paste, photo and camera as one rounded bar with a rim and a soft glow, and its shadow pulsing
// while highlighted. The photo picker is the desktop's image dialog; the scanner opens in a sheet.
Item {
    id: root

    required property TopButtonsViewObject object

    readonly property Theme theme: object.environment.theme
    readonly property bool effects: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property real radius: 12

    implicitHeight: 80
    implicitWidth: 300

    Component.onCompleted: object.appear()

    Item {
        id: bar
        objectName: "topButtonsBar"
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28

        // Where shader effects render, the group is drawn through its shadow; it stays visible either way, since a
        // hidden item takes no input.
        Item {
            id: group
            anchors.fill: parent
            layer.enabled: root.effects
            layer.effect: DropShadow {
                objectName: "topButtonsShadow"
                radius: 12
                samples: 25
                color: bar.shadowColor
                transparentBorder: true
            }

            Row {
                id: buttons
                anchors.fill: parent

                TopBarButtonStyle {
                    objectName: "pasteButton"
                    style: root.object.pasteButtonStyle
                    width: (buttons.width - 2) / 3
                    height: buttons.height
                    symbol: "doc.on.clipboard"
                    symbolScale: 0.9
                    symbolSize: root.theme.title2.pixelSize * 1.2
                    symbolColor: root.theme.primary
                    Accessible.name: root.object.localized("Paste from clipboard")
                    onClicked: root.object.pasteFromClipboard()
                }
                Rectangle {
                    width: 1
                    height: buttons.height
                    color: root.theme.primary
                    opacity: root.object.separatorOpacity
                }
                TopBarButtonStyle {
                    objectName: "photoButton"
                    style: root.object.photoButtonStyle
                    width: (buttons.width - 2) / 3
                    height: buttons.height
                    symbol: "photo.stack"
                    symbolSize: root.theme.title2.pixelSize * 1.2
                    symbolColor: root.theme.primary
                    Accessible.name: root.object.localized("Scan from photo library")
                    onClicked: root.object.presentImagePicker()
                }
                Rectangle {
                    width: 1
                    height: buttons.height
                    color: root.theme.primary
                    opacity: root.object.separatorOpacity
                }
                TopBarButtonStyle {
                    objectName: "scanButton"
                    style: root.object.scanButtonStyle
                    width: (buttons.width - 2) / 3
                    height: buttons.height
                    symbol: "qrcode.viewfinder"
                    symbolSize: root.theme.title2.pixelSize * 1.2
                    symbolColor: root.theme.primary
                    Accessible.name: root.object.localized("Scan from camera")
                    onClicked: root.object.presentScanner()
                }
            }

            // Dark appearance: a faint light from the top.
            Rectangle {
                anchors.fill: parent
                visible: root.theme.dark
                radius: root.radius
                opacity: 0.1
                gradient: Gradient {
                    GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0) }
                    GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 1) }
                }
            }

            // Rim: the bar's outline stroked with the rounded background's gradient.
            Canvas {
                id: rim
                objectName: "topButtonsRim"
                anchors.fill: parent
                anchors.margins: -1
                readonly property var colors: root.object.strokeColors
                readonly property point startPoint: root.object.strokeStartPoint
                readonly property point endPoint: root.object.strokeEndPoint
                onColorsChanged: requestPaint()
                onWidthChanged: requestPaint()
                onHeightChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const w = width - 2, h = height - 2
                    if (w <= 0 || h <= 0)
                        return
                    const gradient = ctx.createLinearGradient(1 + startPoint.x * w, 1 + startPoint.y * h,
                                                              1 + endPoint.x * w, 1 + endPoint.y * h)
                    for (let i = 0; i < colors.length; ++i)
                        gradient.addColorStop(colors.length > 1 ? i / (colors.length - 1) : 0, colors[i])
                    ctx.strokeStyle = gradient
                    ctx.lineWidth = 1
                    ctx.beginPath()
                    ctx.roundedRect(1, 1, w, h, root.radius, root.radius)
                    ctx.stroke()
                }
            }

            // Inner glow: a white outline inset and moved 1 right and down, kept inside the bar.
            Item {
                anchors.fill: parent
                clip: true
                Rectangle {
                    readonly property real lineWidth: root.object.innerGlowLineWidth
                    x: 2 - lineWidth / 2
                    y: 2 - lineWidth / 2
                    width: parent.width - 2 + lineWidth
                    height: parent.height - 2 + lineWidth
                    radius: Math.max(0, root.radius - 2) + lineWidth / 2
                    color: "transparent"
                    border.width: lineWidth
                    border.color: Qt.rgba(1, 1, 1, root.object.innerGlowOpacity)
                    layer.enabled: root.effects
                    layer.effect: FastBlur { radius: 8 }
                }
            }
        }

        // The shadow, pulsing between the primary colour and black while highlighted.
        property real pulse
        SequentialAnimation on pulse {
            running: root.object.shadowPulses
            loops: Animation.Infinite
            NumberAnimation { from: 0; to: 1; duration: 800; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 1; to: 0; duration: 800; easing.type: Easing.InOutQuad }
        }
        readonly property color shadowColor: root.object.shadowPulses
            ? Qt.rgba(root.theme.primary.r * pulse, root.theme.primary.g * pulse, root.theme.primary.b * pulse,
                      0.2 + 0.1 * pulse)
            : Qt.rgba(0, 0, 0, 0.2)
    }

    WindowFileDialog {
        id: imagePicker
        objectName: "imagePicker"
        title: root.object.localized("Scan from photo library")
        nameFilters: ["Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.heic)"]
        onAccepted: file => {
            root.object.isPresentedImagePicker = false
            root.object.imageSelection = file
        }
        onRejected: root.object.isPresentedImagePicker = false
    }
    Connections {
        target: root.object
        function onIsPresentedImagePickerChanged() {
            if (root.object.isPresentedImagePicker)
                imagePicker.open(root.object.imagePickerFolder)
            else
                imagePicker.reject()
        }
    }

    Sheet {
        id: scannerSheet
        objectName: "scannerSheet"
        environment: root.object.environment
        presentation: root.object.scanOverlay !== null ? root.object.scanOverlay.presentation : null
        isPresented: root.object.isPresentingScanner
        onDismissed: root.object.isPresentingScanner = false

        Rectangle {
            id: scannerBackdrop
            anchors.fill: parent
            color: "black"
            // The scanner's parts while they exist (repeaters of one, as a loader's component cannot be bound to this
            // file's scope in Qt 6.4).
            Repeater {
                objectName: "scannerContent"
                model: root.object.scanView !== null ? [root.object.scanView] : []
                delegate: ScanViewRepresentable {
                    required property ScanViewRepresentableObject modelData
                    anchors.fill: parent
                    representable: modelData
                }
            }
        }
        Repeater {
            model: root.object.scanOverlay !== null ? [root.object.scanOverlay] : []
            delegate: ScanOverlayView {
                required property ScanOverlayViewObject modelData
                anchors.fill: parent
                overlay: modelData
                backdrop: scannerBackdrop
            }
        }
    }
}
