pragma ComponentBehavior: Bound

import QtQuick
import Vellumo.Extension
import Vellumo.Platform
import Vellumo.Screens

// Sendlet's root view: a clear background and the detail screen in a sheet. Closing the sheet ends the request.
Item {
    id: root

    required property ActionContentViewObject view

    Component.onCompleted: view.showDetailOnAppear()

    Sheet {
        objectName: "detailSheet"
        environment: root.view.environment
        presentation: root.view.detailView ? root.view.detailView.presentation : null
        isPresented: root.view.isShowingSheet
        onDismissed: root.view.isShowingSheet = false

        // The detail screen once it is made: a repeater of one, as a loader's component cannot be bound to this
        // file's scope in Qt 6.4.
        Repeater {
            objectName: "detailHost"
            model: root.view.detailView !== null ? 1 : 0
            delegate: QRDetailView {
                anchors.fill: parent
                view: root.view.detailView
            }
        }
    }
}
