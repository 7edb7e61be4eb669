/*
 * Loads QRDetailView.qml in a QmlHarness with a fixture-built view bound to the view property,
 * finds items by objectName and clicks them. The tests check that rows reach the view's actions
 * and that visibility follows its state: extract link, copy, share, title prompt and favourite.
 * They also cover a long text shown in a bounded part, Cancel and Escape on the prompt, the
 * extension build and the pad's two-column header.
 */
#include "DetailFixture.h"

#include "platform/ui/harness/QmlHarness.h"

#include <QQuickItem>

using detail_tests::DetailFixture;
using qml_testing::QmlHarness;

namespace {

class QRDetailViewQml : public DetailFixture {
protected:
    // Looks an item up by objectName and records a non-fatal failure carrying the name when it is
    // absent, returning null in that case.
    QQuickItem *item(QmlHarness &harness, const char *name)
    {
        auto *found = harness.find<QQuickItem>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(QRDetailViewQml, RowsReachTheViewAndFollowItsState)
{
    const QString text = QStringLiteral("Menu of the day: https://orvanek.example/lunch (ask at the bar)");
    // Trimming is off, so the text keeps the words around its link and the extract row shows.
    settings.setTrimNonURLParts(false);
    auto view = makeView(text, std::nullopt, true);
    // At 390 wide the header has one column and the view reports 390 as its available width; the
    // height leaves room for every row.
    QmlHarness harness(QSize(390, 1400));
    QObject *screen = harness.load(QStringLiteral("QRDetailView.qml"), {{"view", QVariant::fromValue<QObject *>(view.get())}});
    ASSERT_NE(screen, nullptr) << harness.errors().join('\n').toStdString();

    EXPECT_GT(item(harness, "codeText")->property("implicitHeight").toDouble(), 0);
    EXPECT_EQ(item(harness, "qrImage")->property("image").value<QImage>(), view->viewObject()->qrImage());
    // A favourite without a title shows the prompt text on its title line.
    EXPECT_EQ(item(harness, "titleText")->property("text").toString(), QStringLiteral("Tap to Add Title"));
    EXPECT_TRUE(item(harness, "liveActivityRow")->isVisible());
    EXPECT_TRUE(item(harness, "oneColumnHeader")->isVisible());
    EXPECT_EQ(view->availableWidth(), 390);

    QQuickItem *extract = item(harness, "extractLinkRow");
    ASSERT_TRUE(extract->isVisible());
    // Extracting sends the link alone to the presenter's update callback and hides its row, and
    // the image then follows the new text.
    harness.click(extract);
    EXPECT_EQ(calls->updates, std::vector<QString>{QStringLiteral("https://orvanek.example/lunch")});
    EXPECT_FALSE(extract->isVisible());
    EXPECT_EQ(item(harness, "qrImage")->property("image").value<QImage>(), view->viewObject()->qrImage());

    harness.click(item(harness, "copyContentRow"));
    EXPECT_EQ(pasteboard->string(), QStringLiteral("https://orvanek.example/lunch"));
    EXPECT_TRUE(item(harness, "toast0")->findChild<QQuickItem *>(QStringLiteral("toastCard"))->isVisible());
    sandbox.clock().advance(1.0); // the toast takes the taps until it hides
    // settle lets the hide take effect, so the next click reaches the share row.
    harness.settle();

    harness.click(item(harness, "shareRow"));
    EXPECT_EQ(shares->items.size(), 1u);

    // The title line opens the prompt; OK hands the typed title to the presenter.
    harness.click(item(harness, "titleText"));
    EXPECT_TRUE(view->viewObject()->isPresentedTitleAlert());
    auto *field = item(harness, "alertTextField");
    field->setProperty("text", QStringLiteral(" Lunch "));
    QMetaObject::invokeMethod(field, "textEdited");
    harness.click(item(harness, "alertButton1"));
    EXPECT_FALSE(view->viewObject()->isPresentedTitleAlert());
    ASSERT_EQ(calls->toggles.size(), 1u);
    EXPECT_EQ(calls->toggles[0], std::make_pair(true, std::optional<QString>(QStringLiteral("Lunch"))));
    EXPECT_EQ(item(harness, "titleText")->property("text").toString(), QStringLiteral("Lunch"));

    // The favourite row calls the presenter's toggle a second time.
    harness.click(item(harness, "favoriteRow"));
    EXPECT_EQ(calls->toggles.size(), 2u);
}

TEST_F(QRDetailViewQml, ALongTextIsLaidOutInABoundedPartAndCopiedAndSharedWhole)
{
    // Far more than a code holds, without a place to break a line: laying all of it out takes minutes.
    const QString text = QStringLiteral("https://orvanek.example/") + QString(100 * 1024, QLatin1Char('a'));
    settings.setTrimNonURLParts(false);
    auto view = makeView(text, std::nullopt, true);
    QmlHarness harness(QSize(390, 8000)); // tall enough for the rows below the part shown
    QObject *screen = harness.load(QStringLiteral("QRDetailView.qml"), {{"view", QVariant::fromValue<QObject *>(view.get())}});
    ASSERT_NE(screen, nullptr) << harness.errors().join('\n').toStdString();

    // The shown text is at most shownLength plus the ellipsis and, without the ellipsis, is a
    // prefix of the full text; copy and share still hand over the whole text.
    const QString shown = item(harness, "selectableText")->property("text").toString();
    EXPECT_LE(shown.size(), screens::SelectableTextViewRepresentable::shownLength + 1);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_TRUE(text.startsWith(shown.chopped(1)));
    EXPECT_GT(item(harness, "codeText")->property("implicitHeight").toDouble(), 0);

    harness.click(item(harness, "copyContentRow"));
    EXPECT_EQ(pasteboard->string(), text);
    // The copy toast is waited out before share is tapped.
    sandbox.clock().advance(1.0);
    harness.settle();
    harness.click(item(harness, "shareRow"));
    EXPECT_EQ(shares->items, std::vector<QString>{text});
}

TEST_F(QRDetailViewQml, TitlePromptCancelAndEscapeChangeNothing)
{
    auto view = makeView(QStringLiteral("https://orvanek.example/lunch"), QStringLiteral("Lunch"), true);
    QmlHarness harness(QSize(390, 1400));
    ASSERT_NE(harness.load(QStringLiteral("QRDetailView.qml"), {{"view", QVariant::fromValue<QObject *>(view.get())}}),
              nullptr)
        << harness.errors().join('\n').toStdString();

    // Both ways of leaving run in turn on the same view, a click on alertButton0 and then Escape;
    // neither calls the presenter or changes the title from Lunch.
    for (const bool byKey : {false, true}) {
        harness.click(item(harness, "titleText"));
        ASSERT_TRUE(view->viewObject()->isPresentedTitleAlert());
        item(harness, "alertTextField")->setProperty("text", QStringLiteral("Dinner"));
        QMetaObject::invokeMethod(item(harness, "alertTextField"), "textEdited");
        if (byKey)
            harness.key(Qt::Key_Escape);
        else
            harness.click(item(harness, "alertButton0"));
        EXPECT_FALSE(view->viewObject()->isPresentedTitleAlert());
        EXPECT_TRUE(calls->toggles.empty()) << byKey;
        EXPECT_EQ(view->viewObject()->title(), std::optional<QString>(QStringLiteral("Lunch")));
    }
    // Only the OK button confirms.
    view->titlePromptButtonChosen(0);
    EXPECT_TRUE(calls->toggles.empty());
    // 1 is the OK index, the same as alertButton1.
    view->titlePromptButtonChosen(1);
    EXPECT_EQ(calls->toggles.size(), 1u);
}

TEST_F(QRDetailViewQml, ExtensionBuildAndPadHeader)
{
    // The pad idiom is set before the view is built. At 700 wide the header has two columns, and
    // narrowing to 390 drops them.
    environment.setUserInterfaceIdiom(platform::Environment::UserInterfaceIdiom::Pad);
    auto view = makeView(QStringLiteral("https://hello.example"), std::nullopt, false,
                         screens::QRDetailView::Build::Extension);
    QmlHarness harness(QSize(700, 900));
    QObject *screen = harness.load(QStringLiteral("QRDetailView.qml"), {{"view", QVariant::fromValue<QObject *>(view.get())}});
    ASSERT_NE(screen, nullptr) << harness.errors().join('\n').toStdString();

    EXPECT_FALSE(item(harness, "liveActivityRow")->isVisible());
    EXPECT_FALSE(item(harness, "titleText")->isVisible()); // no favourite, no title
    EXPECT_TRUE(item(harness, "twoColumnHeader")->isVisible());
    EXPECT_FALSE(item(harness, "oneColumnHeader")->isVisible());

    harness.resize(QSize(390, 900));
    EXPECT_FALSE(item(harness, "twoColumnHeader")->isVisible());

    harness.click(item(harness, "openLinkRow"));
    // The open goes through the clock, so the pending work is flushed before the opened list is
    // read.
    sandbox.clock().runPending();
    EXPECT_EQ(calls->opened, std::vector<QString>{QStringLiteral("https://hello.example")});
    // No QML errors were raised along the way.
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

} // namespace
