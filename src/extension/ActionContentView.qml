import QtQuick
import Vellumo.Platform
import Vellumo.Screens

// Sendlet's root view: a clear background and the detail screen in a sheet. Closing the sheet ends the request.
Item {
    id: root

    required property QtObject view

    Component.onCompleted: view.showDetailOnAppear()

    Sheet {
        objectName: "detailSheet"
        environment: root.view.environment
        presentation: root.view.detailView ? root.view.detailView.presentation : null
        isPresented: root.view.isShowingSheet
        onDismissed: root.view.isShowingSheet = false

        Loader {
            objectName: "detailHost"
            anchors.fill: parent
            active: root.view.detailView !== null
            sourceComponent: Component {
                QRDetailView {
                    view: root.view.detailView
                }
            }
        }
    }
}
