import QtQuick

Rectangle {
    objectName: "contentView"
    color: palette.window
}
