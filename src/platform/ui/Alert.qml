pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellumo.Platform

// A centred alert, shown while isPresented is true: a title, an optional message, an optional text field and
// buttons with roles ("default", "cancel", "destructive"). Choosing a button emits triggered(index) and then
// dismissed(). The default button (the cancel button, or the only button; with a text field the button that Return in
// it takes) is drawn bold; Return and Enter choose it, Escape the cancel button, and the keyboard starts on the
// default (on the text field where there is one), never on a destructive button; Space presses the button that has
// the keyboard. The owner writes false on dismissed().
Popup {
    id: alert

    required property Environment environment
    property bool isPresented: false
    property string title
    property string message
    property bool hasTextField: false
    property string text
    property string placeholderText
    property var buttons: [{ text: "OK", role: "cancel" }]

    readonly property Theme theme: environment.theme
    readonly property int defaultIndex: AlertRules.defaultButton(buttons, hasTextField)
    property bool chosen: false
    // What had the keyboard when the alert opened, which has it again when the alert closes.
    property Item focusBeforeOpening: null

    signal triggered(int index)
    signal textEdited(string text)
    signal dismissed()

    function choose(index) {
        if (chosen)
            return
        chosen = true
        triggered(index)
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    width: 270
    padding: 0

    Overlay.modal: Rectangle {
        color: alert.theme.dimming
    }

    background: Rectangle {
        radius: 14
        color: alert.theme.dark ? Qt.rgba(0.17, 0.17, 0.18, 0.96) : Qt.rgba(0.96, 0.96, 0.97, 0.96)
    }

    enter: Transition {
        NumberAnimation { property: "scale"; from: 1.1; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; to: 0; duration: 150 }
    }

    onIsPresentedChanged: isPresented ? open() : close()
    Component.onCompleted: if (isPresented) open()
    onAboutToShow: {
        chosen = false
        focusBeforeOpening = SheetRules.focusedItem(content)
        if (hasTextField)
            field.forceActiveFocus()
        else
            buttonRepeater.itemAt(AlertRules.initialFocus(buttons))?.forceActiveFocus()
    }
    onAboutToHide: {
        SheetRules.returnFocus(focusBeforeOpening)
        const index = AlertRules.dismissal(buttons, chosen)
        if (index >= 0) {
            chosen = true
            triggered(index)
        }
        if (isPresented)
            dismissed()
    }

    // Made with the alert rather than deferred as a content item is: the alert names its text field to focus it.
    contentItem: content
    readonly property ColumnLayout content: ColumnLayout {
        spacing: 0

        // Return and Enter reach here from the buttons (the text field takes them itself).
        Keys.onPressed: event => {
            if (FocusRules.isDefaultKey(event.key) && alert.defaultIndex >= 0 && !field.activeFocus) {
                event.accepted = true
                alert.choose(alert.defaultIndex)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 4

            Label {
                objectName: "alertTitle"
                Layout.fillWidth: true
                text: alert.title
                visible: text.length > 0
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: alert.theme.headline
                color: alert.theme.primary
            }
            Label {
                objectName: "alertMessage"
                Layout.fillWidth: true
                text: alert.message
                visible: text.length > 0
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: alert.theme.footnote
                color: alert.theme.primary
            }
            TextField {
                id: field
                objectName: "alertTextField"
                Layout.fillWidth: true
                Layout.topMargin: 12
                visible: alert.hasTextField
                text: alert.text
                placeholderText: alert.placeholderText
                font: alert.theme.subheadline
                color: alert.theme.primary
                selectByMouse: true
                background: Rectangle {
                    radius: 6
                    color: alert.theme.background
                    border.width: 0.5
                    border.color: alert.theme.separator
                }
                onTextEdited: alert.textEdited(text)
                onAccepted: {
                    const index = AlertRules.accept(alert.buttons)
                    if (index >= 0)
                        alert.choose(index)
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 0.5
            color: alert.theme.separator
        }

        GridLayout {
            Layout.fillWidth: true
            columns: alert.buttons.length === 2 ? 2 : 1
            rowSpacing: 0
            columnSpacing: 0

            Repeater {
                id: buttonRepeater
                model: alert.buttons
                delegate: AbstractButton {
                    id: button
                    required property var modelData
                    required property int index
                    objectName: "alertButton" + index
                    Layout.fillWidth: true
                    implicitHeight: 44
                    text: modelData.text
                    focusPolicy: Qt.TabFocus
                    onClicked: alert.choose(index)
                    contentItem: Label {
                        text: button.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.family: alert.theme.body.family
                        font.pixelSize: alert.theme.body.pixelSize
                        font.weight: button.index === alert.defaultIndex ? Font.DemiBold : Font.Normal
                        color: button.modelData.role === "destructive" ? alert.theme.systemRed : alert.theme.accentColor
                    }
                    background: Rectangle {
                        color: button.down ? alert.theme.quaternary : "transparent"
                        Rectangle {
                            // The hairlines between buttons.
                            anchors.left: parent.left
                            width: 0.5
                            height: parent.height
                            visible: alert.buttons.length === 2 && button.index === 1
                            color: alert.theme.separator
                        }
                        Rectangle {
                            anchors.top: parent.top
                            width: parent.width
                            height: 0.5
                            visible: alert.buttons.length !== 2 && button.index > 0
                            color: alert.theme.separator
                        }
                    }
                    // Inside the button, which the alert's edge and the neighbour would otherwise cut.
                    FocusRing {
                        control: button
                        theme: alert.theme
                        controlRadius: 6
                        gap: -3
                    }
                }
            }
        }
    }
}
