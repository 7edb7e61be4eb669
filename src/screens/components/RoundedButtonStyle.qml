import QtQuick
import Vellumo.Platform
import Vellumo.Screens

// A full-width action row in RoundedButtonStyle: the label (its one child) leading and vertically centred, padded,
// at least scaledMinHeight high, on the rounded background. Presses go to the style, which holds the pressed look.
FocusableButton {
    id: button

    required property RoundedButtonStyleObject style
    default property Item label

    leftPadding: style.scaledPaddingHorizontal
    rightPadding: style.scaledPaddingHorizontal
    topPadding: style.scaledPaddingVertical
    bottomPadding: style.scaledPaddingVertical
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(style.scaledMinHeight, implicitContentHeight + topPadding + bottomPadding)
    scale: (button.background as AddRoundedBackground)?.pressScale ?? 1
    focusTheme: style.environment.theme
    focusRadius: 12

    onPressedChanged: style.isPressed = pressed

    contentItem: Item {
        implicitWidth: button.label ? button.label.implicitWidth : 0
        implicitHeight: button.label ? button.label.implicitHeight : 0
        children: button.label ? [button.label] : []
    }

    Binding {
        when: button.label !== null
        target: button.label
        property: "width"
        value: button.contentItem.width
    }
    Binding {
        when: button.label !== null
        target: button.label
        property: "y"
        value: button.label ? Math.round((button.contentItem.height - button.label.height) / 2) : 0
    }

    background: AddRoundedBackground {
        object: button.style.background
        appliesScale: false
    }
}
