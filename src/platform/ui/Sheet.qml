pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Vellumo.Platform

// A sheet that slides up from the bottom of the window, shown while isPresented is true. The user closes it by
// dragging it down, with Escape or with a tap on the dimmed window; it then emits dismissed() and its owner writes
// false. Its heights ("medium", "large") and the drag indicator come from the content's PresentationOptions, or are
// set directly. Sheets opened from a sheet stack over it.
Popup {
    id: sheet

    required property Environment environment
    property bool isPresented: false
    property PresentationOptions presentation: null
    property var detents: presentation ? presentation.detents : ["large"]
    property bool dragIndicatorShown: presentation ? presentation.dragIndicatorShown : detents.length > 1
    property string selectedDetent: detents.length > 0 ? detents[0] : "large"

    // What had the keyboard when the sheet opened, and the code it showed where it was a row.
    property Item focusBeforeOpening: null
    property string codeBeforeOpening: ""
    // The drag under way: positive pulls the sheet down, negative up towards a larger detent.
    property real dragOffset: 0
    // 0 hidden below the window, 1 in place; animated by the transitions.
    property real shown: 0

    readonly property Theme theme: environment.theme
    readonly property real cornerRadius: 12
    readonly property real largeTopInset: 12
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property real largestHeight: windowHeight - largeTopInset
    readonly property real restingHeight: heightFor(selectedDetent)

    signal dismissed()

    function heightFor(detent) {
        return SheetRules.height(detent, windowHeight, largestHeight)
    }

    // Letting go closes the sheet or settles it on a detent, as SheetRules decides.
    function endDrag(offset, velocity) {
        const detent = SheetRules.release(offset, velocity, detents, selectedDetent, windowHeight, largestHeight)
        if (detent === "") {
            sheet.close()
            return
        }
        selectedDetent = detent
        dragOffset = 0
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    clip: true
    width: parent ? Math.min(parent.width, environment.horizontalSizeClass === Environment.Regular ? 640 : parent.width) : 0
    x: parent ? Math.round((parent.width - width) / 2) : 0
    height: Math.min(largestHeight, restingHeight + Math.max(0, -dragOffset))
    y: windowHeight - height * shown + Math.max(0, dragOffset)

    Behavior on dragOffset {
        enabled: !dragArea.active
        NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
    }

    enter: Transition {
        NumberAnimation { property: "shown"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "shown"; to: 0; duration: 250; easing.type: Easing.InCubic }
    }

    Overlay.modal: Rectangle {
        color: sheet.theme.dimming
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -sheet.cornerRadius
            radius: sheet.cornerRadius
            color: sheet.theme.dark ? sheet.theme.secondaryBackground : sheet.theme.background
        }
    }

    onIsPresentedChanged: isPresented ? open() : close()
    Component.onCompleted: if (isPresented) open()
    onAboutToShow: {
        selectedDetent = detents.length > 0 ? detents[0] : "large"
        dragOffset = 0
        focusBeforeOpening = SheetRules.focusedItem(dragStrip)
        codeBeforeOpening = SheetRules.codeOf(focusBeforeOpening)
        SheetRules.startFocus(contentItem)
    }
    // Closed by the user while the owner still wants it: tell the owner at once, not after the slide (the owner may
    // then let the sheet go at once). The keyboard goes back to where it was when the sheet opened: the sheet
    // beneath, where sheets stack, or the row of the same code where the sheet made the row a favourite.
    onAboutToHide: {
        SheetRules.returnFocus(focusBeforeOpening, codeBeforeOpening, dragStrip)
        if (isPresented)
            dismissed()
    }

    // The content keeps to the rounded top corners (where shader effects render). The keyboard starts in it; what
    // the keyboard reaches is scrolled into view, and the scroll keys that nothing in it takes scroll it.
    contentItem: FocusScope {
        readonly property Item keyboardFocus: Window.activeFocusItem
        focus: true
        onKeyboardFocusChanged: SheetRules.showFocused(sheet.contentItem, keyboardFocus)
        Keys.onPressed: event => event.accepted = SheetRules.scrollByKey(sheet.contentItem, keyboardFocus, event.key,
                                                                         event.modifiers)
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: sheet.width
                height: sheet.height + sheet.cornerRadius
                radius: sheet.cornerRadius
            }
        }
    }

    // The wheel lifts the sheet as a drag on its strip does, then scrolls its content.
    SheetWheel {
        sheet: sheet
        area: sheet.contentItem
    }

    // The strip along the top edge by which the sheet is dragged; the drag indicator sits in it.
    Item {
        id: dragStrip
        objectName: "sheetDragStrip"
        z: 1000
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 28

        Rectangle {
            objectName: "sheetDragIndicator"
            visible: sheet.dragIndicatorShown
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 5
            width: 36
            height: 5
            radius: 2.5
            // Opaque, so that content scrolled beneath it never shows through.
            color: Qt.tint(sheet.theme.dark ? sheet.theme.secondaryBackground : sheet.theme.background,
                           sheet.theme.tertiary)
        }

        DragHandler {
            id: dragArea
            target: null
            xAxis.enabled: false
            onTranslationChanged: sheet.dragOffset = SheetRules.offset(translation.y, sheet.detents, sheet.selectedDetent,
                                                                       sheet.restingHeight, sheet.largestHeight)
            onActiveChanged: if (!active) sheet.endDrag(sheet.dragOffset, centroid.velocity.y)
        }
    }
}
