import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vellumo.Platform
import Vellumo.Common
import Vellumo.Screens
import Vellumo.App

// The settings sheet: switches, buttons, the about section, the maker's applications and the footer in one scrolling
// column over the accent gradient, with the share-this-app and acknowledgments sheets above. Everything it shows and
// does belongs to its SettingsView.
Item {
    id: root

    required property SettingsViewObject view

    readonly property Environment environment: view.environment
    readonly property Theme theme: environment.theme
    readonly property real stackSpacing: 8

    Component.onCompleted: view.appear()

    component SwitchRow: AddRoundedBackground {
        id: row
        required property Theme theme
        property string title
        property bool on
        property color tint
        property alias switchEnabled: toggle.enabled
        signal toggled(bool on)
        width: parent ? parent.width : 0
        implicitHeight: Math.max(toggle.implicitHeight, label.implicitHeight) + 20

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            Text {
                id: label
                Layout.fillWidth: true
                text: row.title
                font: row.theme.body
                color: row.theme.primary
                wrapMode: Text.Wrap
                opacity: toggle.enabled ? 1 : 0.5
            }
            Switch {
                id: toggle
                objectName: row.objectName + "Switch"
                focusPolicy: Qt.TabFocus
                checked: row.on
                // Return and Enter work it as Space does, as they work every other control.
                Keys.onPressed: event => {
                    if (FocusRules.isDefaultKey(event.key) && !event.isAutoRepeat) {
                        event.accepted = true
                        toggle.toggle()
                        toggle.toggled()
                    }
                }
                onToggled: {
                    row.toggled(checked)
                    checked = Qt.binding(() => row.on)
                }
                indicator: Rectangle {
                    implicitWidth: 51
                    implicitHeight: 31
                    x: toggle.leftPadding
                    y: (toggle.height - height) / 2
                    radius: height / 2
                    color: toggle.checked ? row.tint : row.theme.quaternary
                    opacity: toggle.enabled ? 1 : 0.5
                    Behavior on color { ColorAnimation { duration: 150 } }
                    Rectangle {
                        width: 27
                        height: 27
                        radius: 13.5
                        y: 2
                        x: toggle.checked ? parent.width - width - 2 : 2
                        color: "white"
                        Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
                    }
                    FocusRing {
                        control: toggle
                        theme: row.theme
                        controlRadius: parent.radius
                    }
                }
            }
        }
    }

    component ButtonRow: RoundedButtonStyle {
        id: button
        required property Theme theme
        property string title
        property string symbol
        width: parent ? parent.width : 0

        RowLayout {
            Text {
                Layout.fillWidth: true
                text: button.title
                font: button.theme.body
                color: button.theme.accentColor
                wrapMode: Text.Wrap
            }
            SystemImage {
                Layout.minimumWidth: 26
                name: button.symbol
                size: button.theme.callout.pixelSize + 2
                color: button.theme.secondary
            }
        }
    }

    component SectionHeader: RowLayout {
        id: header
        required property Theme theme
        property string title
        width: parent ? parent.width : 0
        height: implicitHeight + 8
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            implicitHeight: 0.3
            color: header.theme.tertiary
        }
        Text {
            objectName: "settingsView.divider"
            text: header.title
            font: header.theme.footnote
            color: header.theme.secondary
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.rightMargin: 8
            implicitHeight: 0.3
            color: header.theme.tertiary
        }
    }

    GradientBackgroundView {
        anchors.fill: parent
        object: root.view.background
    }

    Flickable {
        id: scroll
        objectName: "settingsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: stack.height + 28 + 36
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: stack
            x: 28
            y: 36
            width: scroll.width - 56
            spacing: root.stackSpacing

            SwitchRow {
                theme: root.theme
                objectName: "trimRow"
                object: root.view.switchBackgrounds[0]
                title: root.view.localized("Trim non-URL parts")
                on: root.view.settings.trimNonURLParts
                tint: root.theme.systemYellow
                onToggled: on => root.view.settings.trimNonURLParts = on
            }
            SwitchRow {
                theme: root.theme
                objectName: "lockRow"
                object: root.view.switchBackgrounds[1]
                title: root.view.lockSwitchTitle
                on: root.view.localAuthenticationSwitch
                tint: root.theme.systemYellow
                switchEnabled: root.view.lockSwitchEnabled
                onToggled: on => root.view.localAuthenticationSwitch = on
            }
            SwitchRow {
                theme: root.theme
                objectName: "moveButtonsRow"
                object: root.view.switchBackgrounds[2]
                title: root.view.localized("Move buttons to bottom")
                on: root.view.settings.moveButtonsToBottom
                tint: root.theme.accentColor
                onToggled: on => root.view.settings.moveButtonsToBottom = on
            }
            ButtonRow {
                theme: root.theme
                objectName: "exportRow"
                style: root.view.exportRow
                title: root.view.localized("Export CSV")
                symbol: "square.and.arrow.up"
                onClicked: root.view.exportCSV()
            }
            ButtonRow {
                theme: root.theme
                objectName: "onboardingRow"
                visible: root.view.showsOnboardingRow
                style: root.view.onboardingRow
                title: root.view.localized("Show Onboarding Again")
                symbol: "star.fill"
                onClicked: root.view.showOnboardingAgain()
            }
            SectionHeader {
                theme: root.theme
                objectName: "aboutHeader"
                title: root.view.localized("ABOUT")
            }
            ButtonRow {
                theme: root.theme
                objectName: "shareRow"
                style: root.view.shareRow
                title: root.view.localized("Share Vellumo")
                symbol: "square.and.arrow.up"
                onClicked: root.view.shareThisApp()
            }
            ButtonRow {
                theme: root.theme
                objectName: "feedbackRow"
                style: root.view.feedbackRow
                title: root.view.localized("Send feedback")
                symbol: "envelope"
                onClicked: root.view.sendFeedback()
            }
            ButtonRow {
                theme: root.theme
                objectName: "acknowledgmentsRow"
                style: root.view.acknowledgmentsRow
                title: root.view.localized("Acknowledgments")
                symbol: "heart.fill"
                onClicked: root.view.showAcknowledgments()
            }
            RoundedButtonStyle {
                id: makerRow
                objectName: "makerRow"
                width: parent.width
                style: root.view.makerRow
                onClicked: root.view.openMakerWebsite()

                RowLayout {
                    spacing: 4
                    Text {
                        text: root.view.makerName
                        font: root.theme.body
                        color: root.theme.accentColor
                    }
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: 30
                        ImageView {
                            objectName: "makerLogo"
                            width: 30
                            height: 30
                            anchors.verticalCenter: parent.verticalCenter
                            image: root.view.makerLogo
                        }
                    }
                    SystemImage {
                        Layout.minimumWidth: 26
                        name: "arrow.up.right"
                        size: root.theme.callout.pixelSize + 2
                        color: root.theme.secondary
                    }
                }
            }
            SectionHeader {
                theme: root.theme
                objectName: "myAppsHeader"
                title: root.view.localized("MY APPS")
            }
            BillboardView {
                width: parent.width
                object: root.view.billboard
                environment: root.environment
            }
            Column {
                objectName: "footer"
                width: parent.width
                topPadding: 16
                bottomPadding: 16
                Text {
                    objectName: "footerName"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.view.displayNameLine
                    textFormat: Text.PlainText
                    font: root.theme.footnote
                    color: root.theme.secondary
                }
                Text {
                    objectName: "footerVersion"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.view.versionLine
                    textFormat: Text.PlainText
                    font: root.theme.footnote
                    color: root.theme.secondary
                }
            }
        }
    }

    ShareTheAppSheet {
        objectName: "shareTheAppSheet"
        environment: root.environment
        sheet: root.view.shareTheAppSheet
        // The sheet makes this with a Loader, and Qt 6.4's Loader refuses a bound component, so this file cannot bind
        // its components; qmllint then cannot see that root is this file's root.
        backgroundView: Component {
            GradientBackgroundView {
                object: root.view.shareSheetBackground // qmllint disable unqualified
            }
        }
    }

    // Over the settings and the sheets they open, whichever link failed.
    Popup {
        objectName: "openFailedPopup"
        parent: Overlay.overlay
        z: 1000
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: false
        focus: false
        closePolicy: Popup.NoAutoClose
        background: null
        visible: root.view.isPresentedOpenFailedAlert

        ActionResultView {
            objectName: "openFailedToast"
            anchors.fill: parent
            object: root.view.openFailedToast
        }
    }

    Sheet {
        objectName: "acknowledgmentsSheet"
        environment: root.environment
        presentation: root.view.acknowledgments.presentation
        isPresented: root.view.isPresentingAcknowledgments
        onDismissed: root.view.isPresentingAcknowledgments = false

        AcknowledgmentsView {
            anchors.fill: parent
            view: root.view.acknowledgments
            environment: root.environment
        }
    }
}
