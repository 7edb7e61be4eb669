import QtQuick
import QtQuick.Controls
import Vellumo.Platform

// A button that the keyboard works as on any desktop: Tab reaches it (a click leaves the keyboard where it was),
// Return, keypad Enter and Space press it, and it wears the focus ring while it has the keyboard.
AbstractButton {
    id: button

    // The ring's look: the theme that colours it, the button's corner radius, and its distance outside the button
    // (negative: inside, where neighbours would cover it).
    property Theme focusTheme: null
    property real focusRadius: 8
    property real focusGap: 3

    focusPolicy: Qt.TabFocus
    // Space is the toolkit's own; Return and Enter are added here.
    Keys.onPressed: event => {
        if (FocusRules.isDefaultKey(event.key) && !event.isAutoRepeat) {
            event.accepted = true
            button.clicked()
        }
    }

    FocusRing {
        control: button
        theme: button.focusTheme
        controlRadius: button.focusRadius
        gap: button.focusGap
    }
}
