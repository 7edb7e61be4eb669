import QtQuick
import QtMultimedia
import Vellumo.Platform
import Vellumo.App

// The camera picture of the scanner, cropped to fill the view. A pinch or the mouse wheel zooms the camera.
Item {
    id: root
    objectName: "scanQRViewController"

    required property ScanQRViewControllerObject controller

    readonly property VideoPreviewLayer previewLayer: controller.videoPreviewLayer
    readonly property PinchGestureRecognizer pinch: controller.pinchGestureRecognizer

    Component.onCompleted: controller.loadViewIfNeeded()

    Binding {
        target: root.controller
        property: "viewBounds"
        value: Qt.rect(0, 0, root.width, root.height)
    }

    VideoOutput {
        id: output
        objectName: "videoOutput"
        visible: root.previewLayer !== null
        x: root.previewLayer ? root.previewLayer.frame.x : 0
        y: root.previewLayer ? root.previewLayer.frame.y : 0
        width: root.previewLayer ? root.previewLayer.frame.width : 0
        height: root.previewLayer ? root.previewLayer.frame.height : 0
        orientation: root.previewLayer ? root.previewLayer.rotationAngle : 0
        fillMode: !root.previewLayer ? VideoOutput.PreserveAspectFit
                  : root.previewLayer.videoGravity === VideoPreviewLayer.ResizeAspectFill ? VideoOutput.PreserveAspectCrop
                  : root.previewLayer.videoGravity === VideoPreviewLayer.Resize ? VideoOutput.Stretch
                  : VideoOutput.PreserveAspectFit
    }

    Binding {
        when: root.previewLayer !== null
        target: root.previewLayer
        property: "videoSink"
        value: output.videoSink
    }

    PinchHandler {
        objectName: "pinchHandler"
        target: null
        enabled: root.pinch !== null
        onActiveChanged: active ? root.pinch.begin() : root.pinch.end()
        onActiveScaleChanged: if (active) root.pinch.change(activeScale)
    }

    WheelHandler {
        objectName: "wheelHandler"
        target: null
        enabled: root.pinch !== null
        onWheel: (event) => root.pinch.wheel(event.angleDelta.y)
    }
}
