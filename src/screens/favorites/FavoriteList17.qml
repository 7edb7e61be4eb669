pragma ComponentBehavior: Bound
import QtQuick
import Vellumo.Records
import Vellumo.Screens

// The favourites before system version 18: plain rows in the user's order that open a favourite on a tap.
Column {
    id: root

    required property FavoriteList17Object view

    spacing: root.view.spacing

    Repeater {
        model: root.view.favorites
        delegate: Item {
            id: slot
            required property Favorite record
            required property int index
            objectName: "favoriteSlot" + slot.index
            width: root.width
            height: row.height

            HistoryCellView {
                id: row
                objectName: "favoriteRow"
                x: 28
                width: slot.width - 56
                view: root.view.cellFor(slot.record)
            }
        }
    }
}
