pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Vellumo.Platform
import Vellumo.Screens

// The detail screen of one code: the QR card, the title and the selectable text, and the column of action rows,
// over the accent gradient, with the result toasts, the title prompt and the share sheet above. Everything it
// shows and does belongs to its QRDetailView.
Item {
    id: root

    required property QRDetailViewObject view

    readonly property Environment environment: root.view.environment
    readonly property Theme theme: root.environment.theme
    // SwiftUI's default spacing of stacks, and its default animation.
    readonly property real stackSpacing: 8
    readonly property int defaultAnimationDuration: 350

    Component.onCompleted: root.view.appear()

    component ActionRow: RoundedButtonStyle {
        id: row
        required property Theme theme
        property string symbol
        width: parent ? parent.width : 0
        opacity: enabled ? 1 : 0.4

        RowLayout {
            spacing: row.spacing
            SystemImage {
                name: row.symbol
                size: row.theme.body.pixelSize + 2
                color: row.theme.accentColor
                Layout.minimumWidth: 22
            }
            Text {
                text: row.text
                font: row.theme.body
                color: row.theme.accentColor
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }

    component QRCard: Item {
        id: qrCard
        objectName: "qrCard"
        required property QRDetailViewObject view
        implicitHeight: (width - 16) * qrImage.aspectRatio + 16

        Rectangle {
            id: card
            anchors.fill: parent
            radius: 12
            color: "white"
            layer.enabled: true

            QRCodeImage {
                id: qrImage
                objectName: "qrImage"
                anchors.fill: parent
                anchors.margins: 8
                opacity: 0.9
                image: qrCard.view.viewObject.qrImage
            }
            Text {
                objectName: "qrCardNote"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: !qrCard.view.viewObject.hasQRImage
                text: qrCard.view.localized("Too long for a QR code")
                font: qrCard.view.environment.theme.body
                color: Qt.rgba(0, 0, 0, 0.6)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
        DropShadow {
            anchors.fill: card
            source: card
            radius: 12
            samples: 25
            color: Qt.rgba(0, 0, 0, 0.2)
            transparentBorder: true
            z: -1
        }
    }

    component TextBlock: Column {
        id: block
        required property QRDetailViewObject view
        required property Theme theme
        required property int animationDuration

        move: Transition { NumberAnimation { properties: "y"; duration: block.animationDuration; easing.type: Easing.OutCubic } }
        add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: block.animationDuration } }

        Text {
            objectName: "titleText"
            width: block.width
            visible: block.view.viewObject.hasTitle || block.view.showsTapToAddTitle
            text: block.view.viewObject.hasTitle ? block.view.viewObject.title : block.view.localized("Tap to Add Title")
            font: block.theme.title3
            color: block.view.viewObject.hasTitle ? block.theme.primary : block.theme.secondary
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            // The keyboard opens the prompt as a tap does.
            activeFocusOnTab: visible
            Keys.onPressed: event => event.accepted = block.view.titleKeyPressed(event.key, event.isAutoRepeat)
            Accessible.role: Accessible.Button
            Accessible.name: text

            TapHandler {
                onTapped: block.view.presentTitlePrompt()
            }
            FocusRing {
                theme: block.theme
                controlRadius: 4
            }
        }
        Item {
            width: block.width
            implicitHeight: selectableText.implicitHeight + (block.view.viewObject.hasTitle ? 8 : 0)

            SelectableTextViewRepresentable {
                id: selectableText
                objectName: "codeText"
                width: parent.width
                object: block.view.textView
                textColor: block.theme.primary
            }
        }
    }

    Item {
        id: content
        anchors.fill: parent

        GradientBackgroundView {
            anchors.fill: parent
            object: root.view.background
        }

        Flickable {
            id: scroll
            objectName: "detailScroll"
            anchors.fill: parent
            contentWidth: width
            contentHeight: stack.height
            boundsBehavior: Flickable.DragOverBounds
            clip: true

            Binding {
                target: root.view
                property: "availableWidth"
                value: scroll.width
            }

            Column {
                id: stack
                width: scroll.width
                spacing: root.stackSpacing

                // One column: the card above the text.
                Column {
                    objectName: "oneColumnHeader"
                    visible: !root.view.isTwoColumnHeader
                    width: parent.width
                    spacing: root.stackSpacing

                    Item {
                        width: parent.width
                        height: oneColumnCard.height + 32
                        QRCard {
                            id: oneColumnCard
                            view: root.view
                            x: 28
                            y: 32
                            width: parent.width - 56
                            height: implicitHeight
                        }
                    }
                    Item {
                        width: parent.width
                        height: oneColumnText.height + 16
                        TextBlock {
                            id: oneColumnText
                            view: root.view
                            theme: root.theme
                            spacing: root.stackSpacing
                            animationDuration: root.defaultAnimationDuration
                            x: 38
                            y: 8
                            width: parent.width - 76
                        }
                    }
                }

                // Two columns on a wide enough pad: the card beside the text.
                Item {
                    objectName: "twoColumnHeader"
                    visible: root.view.isTwoColumnHeader
                    width: parent.width
                    height: visible ? Math.max(twoColumnCard.height, twoColumnText.height + 16) + 32 + 10 : 0

                    QRCard {
                        id: twoColumnCard
                        view: root.view
                        x: 28
                        y: 32
                        width: 200
                        height: implicitHeight
                    }
                    TextBlock {
                        id: twoColumnText
                        view: root.view
                        theme: root.theme
                        spacing: root.stackSpacing
                        animationDuration: root.defaultAnimationDuration
                        x: 28 + 200 + 24
                        y: 32 + 8
                        width: parent.width - x - 28
                    }
                }

                Item {
                    width: parent.width
                    height: actions.height + 32

                    Column {
                        id: actions
                        objectName: "actionColumn"
                        x: 28
                        width: parent.width - 56
                        spacing: 18

                        move: Transition { NumberAnimation { properties: "y"; duration: root.defaultAnimationDuration; easing.type: Easing.OutCubic } }
                        add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: root.defaultAnimationDuration } }

                        ActionRow {
                            theme: root.theme
                            spacing: root.stackSpacing
                            objectName: "favoriteRow"
                            style: root.view.favoriteRow
                            symbol: root.view.favoriteRowSymbol
                            text: root.view.favoriteRowText
                            onClicked: root.view.toggleFavoriteAction()
                        }
                        ActionRow {
                            theme: root.theme
                            spacing: root.stackSpacing
                            objectName: "extractLinkRow"
                            visible: root.view.showsExtractLink
                            style: root.view.extractLinkRow
                            symbol: "wand.and.sparkles"
                            text: root.view.localized("Extract Link")
                            onClicked: root.view.extractLinkAction()
                        }
                        ActionRow {
                            theme: root.theme
                            spacing: root.stackSpacing
                            objectName: "copyContentRow"
                            style: root.view.copyContentRow
                            symbol: "document.on.document"
                            text: root.view.localized("Copy Content")
                            onClicked: root.view.copyContentAction()
                        }
                        ActionRow {
                            theme: root.theme
                            spacing: root.stackSpacing
                            objectName: "openLinkRow"
                            style: root.view.openLinkRow
                            symbol: "icon.open"
                            text: root.view.localized("Open Link")
                            onClicked: root.view.openLinkAction()
                        }
                        ActionRow {
                            theme: root.theme
                            spacing: root.stackSpacing
                            objectName: "shareRow"
                            style: root.view.shareRow
                            symbol: "square.and.arrow.up"
                            text: root.view.localized("Share to Other Apps")
                            onClicked: root.view.shareAction()
                        }
                        ActionRow {
                            theme: root.theme
                            spacing: root.stackSpacing
                            objectName: "liveActivityRow"
                            visible: root.view.offersLiveActivity
                            enabled: root.view.hasImage
                            style: root.view.liveActivityRow
                            symbol: "bell"
                            text: root.view.localized("Add to Live Activity")
                            onClicked: root.view.addToLiveActivityAction()
                        }
                        ActionRow {
                            theme: root.theme
                            spacing: root.stackSpacing
                            objectName: "saveImageRow"
                            enabled: root.view.hasImage
                            style: root.view.saveImageRow
                            symbol: "arrow.down.doc"
                            text: root.view.localized("Save Image")
                            onClicked: root.view.saveImageAction()
                        }
                    }
                }
            }
        }
    }

    Repeater {
        model: root.view.toasts
        delegate: ActionResultView {
            required property ActionResultViewObject modelData
            required property int index
            objectName: "toast" + index
            anchors.fill: parent
            object: modelData
            backdrop: content
        }
    }

    Alert {
        objectName: "titlePrompt"
        environment: root.environment
        isPresented: root.view.viewObject.isPresentedTitleAlert
        title: root.view.localized("Title (Optional)")
        hasTextField: true
        text: root.view.viewObject.titleAlertInputText
        buttons: root.view.titlePromptButtons
        onTextEdited: text => root.view.viewObject.titleAlertInputText = text
        onTriggered: index => root.view.titlePromptButtonChosen(index)
        onDismissed: root.view.viewObject.isPresentedTitleAlert = false
    }

    ShareSheet {
        objectName: "shareSheet"
        environment: root.environment
        link: root.view.shareLink
    }

    // The PNG export: wired to its folder picker, which nothing opens yet. Made while shown (a repeater of one, as
    // a loader's component cannot be bound to this file's scope in Qt 6.4).
    Repeater {
        model: root.view.showsExportDocumentPicker ? 1 : 0
        delegate: Item {
            Sheet {
                environment: root.environment
                isPresented: true
                onDismissed: root.view.showsExportDocumentPicker = false

                DocumentPickerViewRepresentable {
                    object: root.view.exportPicker
                    onFinished: root.view.showsExportDocumentPicker = false
                }
            }
        }
    }
}
