pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vellumo.Common
import Vellumo.Platform

// The share-this-app sheet at half height: the caller's background, the QR code of the store page with the icon in
// its centre, and the store and share buttons above, copy and save below. Everything it does belongs to its
// ShareTheAppSheet and the content of the presentation.
Sheet {
    id: root

    required property ShareTheAppSheetObject sheet
    // The caller's view, drawn behind the content.
    property Component backgroundView: null

    readonly property ShareTheAppSheetContentView content: sheet.content

    isPresented: sheet.isPresented
    presentation: content ? content.presentation : null
    onDismissed: sheet.isPresented = false

    component SymbolButton: FocusableButton {
        id: button
        focusTheme: root.theme
        property string symbol
        property alias image: picture.image
        readonly property real symbolSize: root.theme.title.pixelSize * 1.3
        implicitWidth: symbolSize + 16
        implicitHeight: symbolSize + 16
        opacity: down ? 0.5 : 1
        // Made with the button rather than deferred as a content item is: the button names its parts.
        contentItem: face
        readonly property Item face: Item {
            // Swapped symbols replace each other with a short bounce.
            Item {
                id: glyph
                anchors.fill: parent
                visible: button.symbol !== ""
                SystemImage {
                    anchors.centerIn: parent
                    name: button.symbol
                    size: button.symbolSize
                    color: root.theme.accentColor
                    onNameChanged: swap.restart()
                }
                SequentialAnimation {
                    id: swap
                    NumberAnimation { target: glyph; property: "scale"; to: 0.6; duration: 90 }
                    NumberAnimation { target: glyph; property: "scale"; to: 1; duration: 160; easing.type: Easing.OutBack }
                }
            }
            ImageView {
                id: picture
                anchors.centerIn: parent
                visible: button.symbol === ""
                width: button.symbolSize
                height: button.symbolSize
            }
        }
    }

    // The content of the presentation, or the mark that there is no image: each a repeater of one, as a loader's
    // component cannot be bound to this file's scope in Qt 6.4.
    Repeater {
        model: root.content !== null && !root.content.hasComposedImage ? 1 : 0
        delegate: Item {
            anchors.fill: parent
            SystemImage {
                objectName: "shareTheAppNoImage"
                anchors.centerIn: parent
                name: "xmark"
                size: root.theme.title.pixelSize
                color: root.theme.primary
            }
        }
    }

    Repeater {
        model: root.content !== null && root.content.hasComposedImage ? 1 : 0
        delegate: Item {
            anchors.fill: parent
            // The caller's view, sized to the sheet.
            Loader {
                anchors.fill: parent
                sourceComponent: root.backgroundView
            }

            Item {
                anchors.fill: parent
                anchors.margins: 16

                SymbolButton {
                    objectName: "shareTheAppStore"
                    anchors.left: parent.left
                    anchors.top: parent.top
                    image: root.content.storeSymbol
                    onClicked: root.content.openStore()
                }
                SymbolButton {
                    objectName: "shareTheAppShare"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    symbol: "square.and.arrow.up"
                    onClicked: root.content.share()
                }
                SymbolButton {
                    objectName: "shareTheAppCopy"
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    symbol: root.content.copySymbol
                    onClicked: root.content.copyLink()
                }
                SymbolButton {
                    objectName: "shareTheAppSave"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    symbol: root.content.saveSymbol
                    onClicked: root.content.saveImage()
                }
            }

            ImageView {
                objectName: "shareTheAppCode"
                anchors.fill: parent
                anchors.margins: 80
                image: root.content.composedImage
            }

            ShareSheet {
                environment: root.environment
                link: root.content.shareLink
            }
        }
    }
}
