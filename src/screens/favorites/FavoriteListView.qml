pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vellumo.Platform
import Vellumo.Screens

// The favourites section: the header with the settings button, the hint while there are none, the list for the
// system version, and the detail sheet of the selected favourite. Everything it shows and does belongs to its
// FavoriteListView.
Item {
    id: root

    required property FavoriteListViewObject view

    readonly property Theme theme: root.view.environment.theme

    implicitHeight: stack.height

    Column {
        id: stack
        width: root.width
        spacing: root.view.list18.spacing

        RowLayout {
            objectName: "favoritesHeader"
            x: 32
            width: stack.width - 64

            Row {
                spacing: 6
                SystemImage {
                    name: "star.fill"
                    size: root.theme.body.pixelSize
                    color: root.theme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "favoritesTitle"
                    text: root.view.localized("Favorites")
                    font: root.theme.body
                    color: root.theme.primary
                }
            }
            Item { Layout.fillWidth: true }
            FocusableButton {
                objectName: "favoriteListView.settings"
                focusTheme: root.theme
                focusRadius: height / 2
                Accessible.name: root.view.localized("Settings")
                onClicked: root.view.showSettings()
                contentItem: SystemImage {
                    name: "gear"
                    size: root.theme.body.pixelSize + 4
                    color: root.theme.accentColor
                }
                background: null
            }
        }

        Text {
            objectName: "emptyHint"
            visible: root.view.showsEmptyHint
            width: stack.width
            padding: 16
            horizontalAlignment: Text.AlignHCenter
            text: root.view.localized("Tap on a history to add")
            font: root.theme.body
            color: root.theme.primary
            opacity: 0.5
            wrapMode: Text.Wrap
        }

        // The list for the system version: a repeater of one each, as a loader's component cannot be bound to this
        // file's scope in Qt 6.4.
        Repeater {
            model: root.view.usesReorderableList ? 1 : 0
            delegate: FavoriteList18 {
                objectName: "favoriteList"
                width: stack.width
                view: root.view.list18
            }
        }
        Repeater {
            model: root.view.usesReorderableList ? 0 : 1
            delegate: FavoriteList17 {
                objectName: "favoriteList"
                width: stack.width
                view: root.view.list17
            }
        }
    }

    // The detail sheet; made anew for each presentation, kept until the next so that it can slide away.
    Repeater {
        model: root.view.favoriteDetailSheet ? [root.view.favoriteDetailSheet] : []
        delegate: Item {
            id: holder
            required property QRDetailViewObject modelData

            Sheet {
                objectName: "favoriteDetailSheet"
                environment: holder.modelData.environment
                presentation: holder.modelData.presentation
                isPresented: root.view.isPresentedDetailSheet
                onDismissed: root.view.isPresentedDetailSheet = false

                QRDetailView {
                    anchors.fill: parent
                    view: holder.modelData
                }
            }
        }
    }
}
