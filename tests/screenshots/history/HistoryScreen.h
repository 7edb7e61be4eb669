#pragma once

#include "platform/ui/harness/QmlHarness.h"
#include "screens/history/HistoryFixture.h"

#include <QQuickItem>

namespace history_window {

// The history list as the main screen holds it: a section of a scrolling page over the window's background.
inline const QByteArray page = R"(
import QtQuick
import Vellumo.Screens

Rectangle {
    id: page
    required property QtObject view
    color: view.environment.theme.secondaryBackground

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: section.height + 40
        flickableDirection: Flickable.VerticalFlick

        HistoryListView {
            id: section
            y: 24
            width: parent.width
            height: implicitHeight
            view: page.view
        }
    }
}
)";

class HistoryWindow : public history_tests::HistoryFixture {
protected:
    QObject *show(qml_testing::QmlHarness &harness)
    {
        QObject *root = harness.loadInline(page, {{"view", QVariant::fromValue<QObject *>(view.get())}});
        EXPECT_NE(root, nullptr) << harness.errors().join('\n').toStdString();
        harness.settle();
        return root;
    }

    // The on-screen row of the i-th listed entry.
    static QQuickItem *row(qml_testing::QmlHarness &harness, int index)
    {
        return harness.find<QQuickItem>(QStringLiteral("historyRow%1").arg(index));
    }
};

} // namespace history_window
