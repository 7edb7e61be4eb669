/*
 * Loads each QML view through QmlHarness with initial properties, drives it by setting properties,
 * sending keys and clicks or invoking its QML methods, and then checks its properties, its signals
 * through QSignalSpy, and what reaches the pasteboard, the file system or a controller. The C++
 * objects a view binds to (Environment, PresentationOptions, ShareLink,
 * DocumentPickerViewController) are declared before the harness in each test. They are therefore
 * destroyed after it, while the loaded QML may still refer to them. Sheet and alert tests reopen
 * their view by setting isPresented false and then true, so each scenario starts from the first
 * detent.
 */
#include "harness/QmlHarness.h"
#include "platform/ui/DocumentPicker.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PresentedContent.h"
#include "platform/ui/PresentationOptions.h"
#include "platform/ui/ShareLink.h"
#include "platform/ui/Symbols.h"
#include "support/QtLeaksIgnored.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

using qml_testing::QmlHarness;

namespace {

// Wraps a QObject pointer so it can be given as an initial property; the variant does not own it,
// and the caller keeps the object alive for as long as the QML uses it.
QVariant object(QObject *o)
{
    return QVariant::fromValue(o);
}

TEST(UiQml, SystemImageDrawsTheSymbolsGlyph)
{
    QmlHarness harness;
    // load returns null when the component fails, and its messages stay in errors(), which the
    // assertion prints.
    QObject *image = harness.load(QStringLiteral("SystemImage.qml"), {{"name", "star.fill"}, {"size", 30}});
    ASSERT_NE(image, nullptr) << harness.errors().join('\n').toStdString();
    // The glyph is compared with what Symbols::glyphFor gives rather than a literal, so the test
    // follows the symbol table.
    EXPECT_EQ(image->property("text").toString(), platform::Symbols::glyphFor(QStringLiteral("star.fill")));
    EXPECT_EQ(image->property("font").value<QFont>().family(), platform::Symbols::fontFamily());
    EXPECT_EQ(image->property("font").value<QFont>().pixelSize(), 30);
}

TEST(UiQml, MaterialBackgroundTakesTheThemesTint)
{
    platform::Environment environment;
    QmlHarness harness;
    QObject *material = harness.load(QStringLiteral("MaterialBackground.qml"), {{"theme", object(environment.theme())}});
    ASSERT_NE(material, nullptr) << harness.errors().join('\n').toStdString();
    auto *tint = harness.find<QQuickItem>(QStringLiteral("materialTint"));
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->property("color").value<QColor>(), environment.theme()->materialTint(platform::Theme::Material::UltraThin));
    // The color is read again after the switch to dark, so a tint copied once at load fails
    // whenever the dark tint differs from the light one.
    environment.setColorScheme(platform::Environment::ColorScheme::Dark);
    EXPECT_EQ(tint->property("color").value<QColor>(), environment.theme()->materialTint(platform::Theme::Material::UltraThin));
}

// Its blur is shader effects: where they cannot draw (the software renderer) they are not made, and the tint alone
// is drawn, as without a backdrop.
TEST(UiQml, MaterialBackgroundBlursItsBackdropOnlyWhereShaderEffectsDraw)
{
    platform::Environment environment;
    QmlHarness harness;
    // The red backdrop gives MaterialBackground an item behind it to blur, which it does not get
    // when loaded alone.
    QObject *root = harness.loadInline(R"(
import QtQuick
import Vellumo.Platform
Item {
    required property Theme theme
    width: 200; height: 200
    Rectangle { id: backdrop; anchors.fill: parent; color: "red" }
    MaterialBackground { objectName: "material"; anchors.fill: parent; theme: parent.theme; backdrop: backdrop }
}
)",
                                       {{"theme", object(environment.theme())}});
    ASSERT_NE(root, nullptr) << harness.errors().join('\n').toStdString();
    auto *material = harness.find<QQuickItem>(QStringLiteral("material"));
    auto *tint = harness.find<QQuickItem>(QStringLiteral("materialTint"));
    ASSERT_TRUE(material && tint);
    int shaderEffects = 0;
    // A std::function lets the lambda call itself; every descendant is visited, and inherits()
    // adds one for each item whose class derives from QQuickShaderEffect.
    std::function<void(QQuickItem *)> count = [&](QQuickItem *parent) {
        for (QQuickItem *child : parent->childItems()) {
            shaderEffects += child->inherits("QQuickShaderEffect");
            count(child);
        }
    };
    count(material);
    // The renderer is not chosen here: the view's own effects flag is read, and both directions
    // are checked, so the test passes with shader effects or without them, as long as shader items
    // and the hidden tint go together.
    const bool effects = material->property("effects").toBool();
    EXPECT_EQ(shaderEffects > 0, effects);
    EXPECT_EQ(tint->isVisible(), !effects);
}

TEST(UiQml, SheetOpensAtItsFirstDetentAndTellsItsOwnerWhenTheUserClosesIt)
{
    platform::Environment environment;
    platform::PresentationOptions options;
    // Medium is listed first, so the sheet opens at half height; with two detents the drag
    // indicator is shown.
    options.setDetents({platform::PresentationOptions::medium, platform::PresentationOptions::large});
    QmlHarness harness;
    QObject *sheet = harness.load(QStringLiteral("Sheet.qml"),
                                  {{"environment", object(&environment)}, {"presentation", object(&options)}});
    ASSERT_NE(sheet, nullptr) << harness.errors().join('\n').toStdString();
    QSignalSpy dismissed(sheet, SIGNAL(dismissed()));
    EXPECT_FALSE(sheet->property("visible").toBool());

    sheet->setProperty("isPresented", true);
    harness.settle();
    EXPECT_TRUE(sheet->property("visible").toBool());
    // Height and y are both half of 844, so y plus height comes to 844 and the sheet's bottom
    // meets the window's bottom.
    EXPECT_EQ(sheet->property("height").toInt(), 844 / 2);
    EXPECT_EQ(sheet->property("y").toInt(), 844 / 2); // slid up against the bottom edge
    auto *indicator = harness.find<QQuickItem>(QStringLiteral("sheetDragIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->isVisible());

    // Escape is the user's close; the owner's own false is not.
    harness.key(Qt::Key_Escape);
    EXPECT_EQ(dismissed.count(), 1);
    // The owner's false right after Escape, and a later open-and-close cycle, must not add to the
    // one dismissal.
    sheet->setProperty("isPresented", false);
    sheet->setProperty("isPresented", true);
    harness.settle();
    sheet->setProperty("isPresented", false);
    harness.settle();
    EXPECT_EQ(dismissed.count(), 1);

    // A tap on the dimmed window above the sheet closes it too.
    sheet->setProperty("isPresented", true);
    harness.settle();
    // The point lies 40 pixels down, well above the sheet's top at 422, so it lands on the dimmed
    // area.
    harness.clickAt(QPoint(200, 40));
    EXPECT_EQ(dismissed.count(), 2);

    // Pulled down by its top strip far enough, it closes.
    sheet->setProperty("isPresented", false);
    sheet->setProperty("isPresented", true);
    harness.settle();
    auto *strip = harness.find<QQuickItem>(QStringLiteral("sheetDragStrip"));
    ASSERT_NE(strip, nullptr);
    // QTest takes window coordinates, so the strip's centre is mapped to the scene before
    // pressing.
    QPoint point = strip->mapToScene(QPointF(strip->width() / 2, strip->height() / 2)).toPoint();
    QTest::mousePress(&harness.view(), Qt::LeftButton, Qt::NoModifier, point);
    // Twenty moves of 20 pixels drag the strip 400 pixels down in steps the drag handler sees,
    // leaving 22 of the sheet's 422 pixels in view before release.
    for (int step = 0; step < 20; ++step) {
        point.ry() += 20;
        QTest::mouseMove(&harness.view(), point);
    }
    QTest::mouseRelease(&harness.view(), Qt::LeftButton, Qt::NoModifier, point);
    harness.settle();
    EXPECT_EQ(dismissed.count(), 3);

    // A drag up settles on the large detent; one far down closes.
    sheet->setProperty("isPresented", false);
    sheet->setProperty("isPresented", true);
    harness.settle();
    // endDrag is called directly with an offset and a velocity, bypassing pointer events; 300
    // pixels up from medium settles on large, and 700 down from large closes.
    QMetaObject::invokeMethod(sheet, "endDrag", Q_ARG(QVariant, -300.0), Q_ARG(QVariant, 0.0));
    EXPECT_EQ(sheet->property("selectedDetent").toString(), QStringLiteral("large"));
    QMetaObject::invokeMethod(sheet, "endDrag", Q_ARG(QVariant, 700.0), Q_ARG(QVariant, 0.0));
    harness.settle();
    EXPECT_EQ(dismissed.count(), 4);
}

TEST(UiQml, SheetsStackAndEscapeClosesOnlyTheTopOne)
{
    platform::Environment environment;
    QmlHarness harness;
    // No PresentationOptions is given, so each sheet has a single detent and the indicator found
    // below is hidden.
    QObject *lower = harness.load(QStringLiteral("Sheet.qml"), {{"environment", object(&environment)}, {"isPresented", true}});
    ASSERT_NE(lower, nullptr) << harness.errors().join('\n').toStdString();
    QSignalSpy lowerDismissed(lower, SIGNAL(dismissed()));
    QObject *upper = harness.load(QStringLiteral("Sheet.qml"), {{"environment", object(&environment)}, {"isPresented", true}});
    ASSERT_NE(upper, nullptr);
    QSignalSpy upperDismissed(upper, SIGNAL(dismissed()));
    EXPECT_FALSE(harness.find<QQuickItem>(QStringLiteral("sheetDragIndicator"))->isVisible()); // one detent, automatic
    // The upper sheet, loaded last, takes Escape; the lower one keeps its presentation and gets no
    // dismissal.
    harness.key(Qt::Key_Escape);
    EXPECT_EQ(upperDismissed.count(), 1);
    EXPECT_EQ(lowerDismissed.count(), 0);
    EXPECT_TRUE(lower->property("visible").toBool());
}

TEST(UiQml, DismissingThePresentedContentReachesSheetsThatRepeatersMade)
{
    platform::Environment environment;
    QmlHarness harness;
    // A repeater's item has no QObject parent: the sheet in it is the window's by the item tree only.
    QObject *root = harness.loadInline(R"(
import QtQuick
import Vellumo.Platform
Item {
    id: host
    required property Environment environment
    Repeater {
        model: 1
        delegate: Item {
            Sheet {
                objectName: "repeatedSheet"
                environment: host.environment
                isPresented: true
            }
        }
    }
}
)",
                                       {{"environment", object(&environment)}});
    ASSERT_NE(root, nullptr) << harness.errors().join('\n').toStdString();
    harness.settle();
    auto *sheet = harness.find<QObject>(QStringLiteral("repeatedSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->property("visible").toBool());
    QSignalSpy dismissed(sheet, SIGNAL(dismissed()));
    // Only the view is passed, so a dismissal here shows the sheet was reached through the item
    // tree.
    platform::dismissPresentedContent(&harness.view());
    EXPECT_EQ(dismissed.count(), 1);
}

TEST(UiQml, AlertButtonsAndTextFieldReachTheOwner)
{
    platform::Environment environment;
    // OK comes first with no role and Cancel second, so Escape must trigger index 1.
    const QVariantList buttons{QVariantMap{{"text", "OK"}}, QVariantMap{{"text", "Cancel"}, {"role", "cancel"}}};
    QmlHarness harness;
    QObject *alert = harness.load(QStringLiteral("Alert.qml"), {{"environment", object(&environment)},
                                                                {"title", "Title (Optional)"},
                                                                {"hasTextField", true},
                                                                {"text", "YouTube"},
                                                                {"buttons", buttons}});
    ASSERT_NE(alert, nullptr) << harness.errors().join('\n').toStdString();
    QSignalSpy triggered(alert, SIGNAL(triggered(int)));
    QSignalSpy dismissed(alert, SIGNAL(dismissed()));
    QSignalSpy edited(alert, SIGNAL(textEdited(QString)));

    alert->setProperty("isPresented", true);
    harness.settle();
    EXPECT_EQ(harness.find<QQuickItem>(QStringLiteral("alertTitle"))->property("text").toString(),
              QStringLiteral("Title (Optional)"));
    auto *field = harness.find<QQuickItem>(QStringLiteral("alertTextField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("YouTube"));
    // The text field has focus once the alert is presented; one Backspace is one edit, and
    // textEdited carries the whole new text.
    harness.key(Qt::Key_Backspace);
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toString(), QStringLiteral("YouTub"));

    // A button click both triggers its index and dismisses the alert.
    harness.click(harness.find<QQuickItem>(QStringLiteral("alertButton0")));
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_EQ(triggered.at(0).at(0).toInt(), 0);
    EXPECT_EQ(dismissed.count(), 1);

    // Escape is the cancel button.
    alert->setProperty("isPresented", false);
    alert->setProperty("isPresented", true);
    harness.settle();
    // Escape triggers the cancel button's index through triggered, as a click would, and dismisses
    // too.
    harness.key(Qt::Key_Escape);
    ASSERT_EQ(triggered.count(), 2);
    EXPECT_EQ(triggered.at(1).at(0).toInt(), 1);
    EXPECT_EQ(dismissed.count(), 2);
}

// The sheet's line lays out only the start of a long item (a whole mebibyte took seconds); copy takes all of it.
TEST(UiQml, ShareSheetCopiesTheItem)
{
    testing_support::Sandbox sandbox;
    // The memory pasteboard replaces the general one, and the scope guard puts back the previous
    // one even when an assertion returns early.
    auto pasteboard = std::make_shared<platform::MemoryPasteboard>();
    auto previous = platform::Pasteboard::setGeneral(pasteboard);
    const auto restore = qScopeGuard([&] { platform::Pasteboard::setGeneral(previous); });
    const QString longText(1024 * 1024, QLatin1Char('w'));
    const struct {
        QString item;
        QString shown;
    } cases[] = {
        {QStringLiteral("some shared words"), QStringLiteral("some shared words")},
        {longText, longText.left(platform::ShareSheetItem::shownItemLength) + QChar(0x2026)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item.size());
        // A new environment, link and harness for each case, destroyed at the end of the iteration
        // with the harness first.
        platform::Environment environment;
        platform::ShareLink link(c.item);
        QmlHarness harness;
        QObject *sheet = harness.load(QStringLiteral("ShareSheet.qml"),
                                      {{"environment", object(&environment)}, {"link", object(&link)}});
        ASSERT_NE(sheet, nullptr) << harness.errors().join('\n').toStdString();
        link.present();
        harness.settle();
        EXPECT_TRUE(sheet->property("visible").toBool());
        // EXPECT_TRUE with == keeps a failure from printing the mebibyte-long strings, as
        // EXPECT_EQ would.
        EXPECT_TRUE(harness.find<QQuickItem>(QStringLiteral("shareItem"))->property("text").toString() == c.shown);
        // Neither item is a link, so the open action is disabled.
        EXPECT_FALSE(harness.find<QQuickItem>(QStringLiteral("shareOpen"))->isEnabled());
        harness.click(harness.find<QQuickItem>(QStringLiteral("shareCopy")));
        // The pasteboard gets the whole item, not the shortened text shown, and copying closes the
        // sheet.
        EXPECT_TRUE(pasteboard->string() == c.item);
        EXPECT_FALSE(link.isPresented());
    }
}

TEST(UiQml, ShareSheetSavesTheItemWhereTheDialogSays)
{
    testing_support::Sandbox sandbox;
    platform::Environment environment;
    platform::ShareLink link(QStringLiteral("some shared words"));
    QmlHarness harness;
    ASSERT_NE(harness.load(QStringLiteral("ShareSheet.qml"), {{"environment", object(&environment)}, {"link", object(&link)}}),
              nullptr)
        << harness.errors().join('\n').toStdString();
    link.present();
    harness.settle();
    // The dialog answers with a file URL.
    auto *dialog = harness.find<QObject>(QStringLiteral("shareSaveDialog"));
    ASSERT_NE(dialog, nullptr);
    const QString target = sandbox.path() + QStringLiteral("/saved.txt");
    // Invoking the accepted signal stands for the user's choice; the sheet writes the item to that
    // file and closes.
    QMetaObject::invokeMethod(dialog, "accepted", Q_ARG(QUrl, QUrl::fromLocalFile(target)));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("some shared words"));
    EXPECT_FALSE(link.isPresented());
    // The save must not leave QML warnings behind.
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

// Collects the local paths the controller hands to its delegate, in the order received.
struct Picks : platform::DocumentPickerViewController::Delegate {
    void documentPickerDidPickDocumentsAtURLs(platform::DocumentPickerViewController &,
                                              const std::vector<platform::URL> &urls) override
    {
        for (const auto &url : urls)
            picked << url.toLocalFile();
    }
    QStringList picked;
};

TEST(UiQml, DocumentPickerHandsTheChosenFolderToTheController)
{
    // The false second argument asks for the picked item itself rather than a copy of it.
    platform::DocumentPickerViewController controller({QStringLiteral("public.folder")}, false);
    Picks picks;
    controller.setDelegate(&picks);
    QmlHarness harness;
    QObject *picker = harness.load(QStringLiteral("DocumentPicker.qml"),
                                   {{"controller", object(&controller)}, {"openWhenShown", false}});
    ASSERT_NE(picker, nullptr) << harness.errors().join('\n').toStdString();
    QObject *dialog = harness.find(QStringLiteral("documentPickerFolderDialog"));
    ASSERT_NE(dialog, nullptr);
    {
        // Qt Quick's own folder dialog never frees the tinted images of its icons, nor their textures.
        testing_support::QtLeaksIgnored qtDialog;
        QMetaObject::invokeMethod(picker, "open");
        harness.settle();
    }
    EXPECT_TRUE(dialog->property("visible").toBool());
    // Setting the folder and then invoking accept does what a user's choice would; the path must
    // reach the delegate unchanged.
    dialog->setProperty("selectedFolder", QUrl::fromLocalFile(QStringLiteral("/tmp")));
    QMetaObject::invokeMethod(dialog, "accept");
    harness.settle();
    EXPECT_EQ(picks.picked, QStringList{QStringLiteral("/tmp")});
}

} // namespace

namespace {

// The share of a symbol's square that it inks, drawn black on white at 64 pixels.
double inkedShare(QmlHarness &harness, QObject *image, const QString &name)
{
    // Names the symbol, lets it redraw, and counts pixels of the top-left 64 by 64 square darker
    // than gray 128; for example, 1024 dark pixels give 0.25.
    image->setProperty("name", name);
    harness.settle();
    const QImage shot = harness.view().grabWindow();
    int inked = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            inked += qGray(shot.pixel(x, y)) < 128;
    }
    return inked / double(64 * 64);
}

// A ".fill" symbol is drawn filled: it inks clearly more than its outlined sibling and a good share of its square;
// the open lock as much as the closed one; and the question mark's diamond stands on its corner.
TEST(UiQml, SymbolsShowWhatTheirNamesSay)
{
    // The 64 by 64 view matches the square inkedShare counts.
    QmlHarness harness(QSize(64, 64));
    QObject *image = harness.load(QStringLiteral("SystemImage.qml"), {{"name", "star"}, {"size", 64}, {"color", "black"}});
    ASSERT_NE(image, nullptr) << harness.errors().join('\n').toStdString();
    // Each filled symbol must ink more than 1.3 times what its outline does.
    for (const char *outline : {"star", "bell", "doc.on.clipboard"}) {
        const QString name = QString::fromLatin1(outline);
        EXPECT_GT(inkedShare(harness, image, name + QStringLiteral(".fill")), 1.3 * inkedShare(harness, image, name))
            << outline;
    }
    // Each filled symbol in the table must ink over 0.22 of the square, that is at least 902 of
    // its 4096 pixels.
    for (const QString &name : platform::Symbols::symbolNames()) {
        if (name.endsWith(QLatin1String(".fill"))) {
            EXPECT_GT(inkedShare(harness, image, name), 0.22) << name.toStdString();
        }
    }
    EXPECT_GT(inkedShare(harness, image, QStringLiteral("lock.open.fill")),
              0.9 * inkedShare(harness, image, QStringLiteral("lock.fill")));

    // The share is not needed here; the call only draws the diamond, whose pixels are then read
    // from a fresh grab.
    inkedShare(harness, image, QStringLiteral("questionmark.diamond.fill"));
    const QImage diamond = harness.view().grabWindow();
    EXPECT_LT(qGray(diamond.pixel(8, 32)), 128);  // the left corner
    EXPECT_GT(qGray(diamond.pixel(12, 20)), 128); // outside its edge, where a circle would ink
    int cutOut = 0; // the question mark, cut out of the middle
    // The central 24 by 24 block holds 576 pixels, and more than 40 of them must be light.
    for (int y = 20; y < 44; ++y) {
        for (int x = 20; x < 44; ++x)
            cutOut += qGray(diamond.pixel(x, y)) > 128;
    }
    EXPECT_GT(cutOut, 40);
}

} // namespace
