/*
 * Loads each screen component's QML with its C++ object through a QML harness, then checks that
 * the view follows the object: size, colours, pressed state, visibility, text layout and
 * callbacks. The sandbox clock drives timed behaviour such as the button's press ramp and the
 * toast's auto-dismiss. A shared Environment lets a test switch the colour scheme or system
 * version and see the bound views update.
 */
#include "platform/ui/harness/QmlHarness.h"
#include "screens/components/ActionResultView.h"
#include "screens/components/AddRoundedBackground.h"
#include "screens/components/DocumentPickerViewRepresentable.h"
#include "screens/components/GradientBackgroundView.h"
#include "screens/components/RoundedBackgroundPainting.h"
#include "screens/components/RoundedButtonStyle.h"
#include "screens/components/SelectableTextViewRepresentable.h"
#include "support/QtLeaksIgnored.h"
#include "support/TestEnvironment.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using qml_testing::QmlHarness;

namespace {

// Wraps a QObject pointer in a QVariant so it can be passed as an initial QML property.
QVariant object(QObject *o)
{
    return QVariant::fromValue(o);
}

// Every component under test takes this environment, so changing its colour scheme or system
// version reaches the loaded view.
class ComponentsQml : public ::testing::Test {
protected:
    testing_support::Sandbox sandbox;
    platform::Environment environment;
};

TEST_F(ComponentsQml, AddRoundedBackgroundDrawsItsObjectAndGrowsWhenPressed)
{
    // The second argument is the corner radius, 12, which the painting's look reports back.
    screens::AddRoundedBackground background(&environment, 12);
    QmlHarness harness;
    QObject *item = harness.load(QStringLiteral("AddRoundedBackground.qml"), {{"object", object(&background)}});
    ASSERT_NE(item, nullptr) << harness.errors().join('\n').toStdString();
    auto *painting = harness.find<screens::RoundedBackgroundPainting>(QStringLiteral("roundedBackgroundPainting"));
    ASSERT_NE(painting, nullptr);
    // The card keeps the item's size; the picture reaches around it for the shadow.
    auto *card = qobject_cast<QQuickItem *>(item);
    EXPECT_EQ(painting->look().size, card->size());
    // The picture extends by the shadow margin on every side. For example, a 100 by 40 card with a
    // margin of 8 gives a picture of 116 by 56.
    EXPECT_EQ(painting->size(), card->size() + QSizeF(2, 2) * painting->shadowMargin());
    EXPECT_EQ(painting->look().fillColor, background.fillColor());
    EXPECT_EQ(painting->look().radius, 12);
    EXPECT_EQ(painting->look().shadowRadius, background.shadowRadius());
    // Pressing scales the item to 1.02 once the animations settle, and the painting's shadow and
    // sheen follow the background's values.
    background.setIsPressed(true);
    harness.settle();
    EXPECT_NEAR(item->property("scale").toDouble(), 1.02, 1e-6);
    EXPECT_NEAR(painting->look().shadowRadius, background.shadowRadius(), 1e-6);
    EXPECT_NEAR(painting->look().sheenOpacity, background.sheenOpacity(), 1e-6);
    // No settle here, so the colour scheme change must reach the look at once.
    environment.setColorScheme(platform::Environment::ColorScheme::Dark);
    EXPECT_EQ(painting->look().fillColor, background.fillColor());
    EXPECT_EQ(painting->look().innerGlowOpacity, background.innerGlowOpacity());
}

// Every card of the lists has one. Blurred on the graphics card, each took about ten offscreen textures and built its
// shaders when made; drawn as a shared picture it needs none, under either renderer.
TEST_F(ComponentsQml, AddRoundedBackgroundMakesNoShaderEffectsNorOffscreenLayers)
{
    screens::AddRoundedBackground background(&environment, 12);
    QmlHarness harness;
    QObject *item = harness.load(QStringLiteral("AddRoundedBackground.qml"), {{"object", object(&background)}});
    ASSERT_NE(item, nullptr) << harness.errors().join('\n').toStdString();
    // Held in a std::function so the lambda can call itself and walk every descendant, not only
    // direct children.
    std::function<void(QQuickItem *)> expectPlain = [&](QQuickItem *parent) {
        for (QQuickItem *child : parent->childItems()) {
            EXPECT_FALSE(child->inherits("QQuickShaderEffect")) << child->metaObject()->className();
            EXPECT_FALSE(child->inherits("QQuickShaderEffectSource")) << child->metaObject()->className();
            expectPlain(child);
        }
    };
    expectPlain(qobject_cast<QQuickItem *>(item));
}

TEST_F(ComponentsQml, RoundedButtonReportsItsPressToTheStyleAndIsClicked)
{
    screens::RoundedButtonStyle style(&environment);
    QmlHarness harness;
    QObject *button = harness.load(QStringLiteral("RoundedButtonStyle.qml"), {{"style", object(&style)}});
    ASSERT_NE(button, nullptr) << harness.errors().join('\n').toStdString();
    auto *item = qobject_cast<QQuickItem *>(button);
    // Clears the fill anchor so the button's own height can be measured; it must be at least 50.
    item->setProperty("anchors.fill", QVariant());
    EXPECT_GE(item->height(), 50);
    // The button is a QML object, so its clicked signal is spied on by its signature string.
    QSignalSpy clicked(button, SIGNAL(clicked()));
    QSignalSpy pressed(&style, &screens::RoundedButtonStyle::isPressedChanged);
    harness.click(item);
    EXPECT_EQ(clicked.count(), 1);
    // A single click toggles the style's pressed flag twice. The background stays pressed until
    // 0.1 seconds of the clock pass, so the press ramp can play.
    EXPECT_EQ(pressed.count(), 2); // down, then up
    EXPECT_TRUE(style.background()->isPressed()); // held for the ramp
    sandbox.clock().advance(0.1);
    EXPECT_FALSE(style.background()->isPressed());
}

TEST_F(ComponentsQml, ToastShowsWhilePresentedAndSwallowsTaps)
{
    // The toast's presented flag is a stored binding, which the toast itself sets back to false
    // when it dismisses.
    auto flag = platform::Binding<bool>::stored(false);
    screens::ActionResultView toast(flag, QStringLiteral("doc.on.clipboard.fill"), QStringLiteral("Copied"), &environment);
    QmlHarness harness;
    QObject *view = harness.load(QStringLiteral("ActionResultView.qml"), {{"object", object(&toast)}});
    ASSERT_NE(view, nullptr) << harness.errors().join('\n').toStdString();
    auto *card = harness.find<QQuickItem>(QStringLiteral("toastCard"));
    auto *backdrop = harness.find<QQuickItem>(QStringLiteral("toastBackdrop"));
    ASSERT_TRUE(card && backdrop);
    // While not presented, both the card and the backdrop are fully transparent.
    EXPECT_EQ(card->opacity(), 0);
    EXPECT_EQ(backdrop->opacity(), 0);
    flag.set(true);
    harness.settle();
    EXPECT_EQ(card->opacity(), 1);
    // When shown, the backdrop sits at an opacity of 0.01: nearly invisible, yet present over the
    // content to take taps.
    EXPECT_NEAR(backdrop->opacity(), 0.01, 1e-6);
    EXPECT_EQ(harness.find<QQuickItem>(QStringLiteral("toastText"))->property("text").toString(), QStringLiteral("Copied"));
    // After one second on the clock, the toast clears its own flag and the card fades out.
    sandbox.clock().advance(1);
    harness.settle();
    EXPECT_FALSE(flag.get());
    EXPECT_EQ(card->opacity(), 0);
}

TEST_F(ComponentsQml, GradientBackgroundFollowsItsObject)
{
    screens::GradientBackgroundView gradient(&environment, true);
    QmlHarness harness;
    QObject *view = harness.load(QStringLiteral("GradientBackgroundView.qml"), {{"object", object(&gradient)}});
    ASSERT_NE(view, nullptr) << harness.errors().join('\n').toStdString();
    auto *backing = harness.find<QQuickItem>(QStringLiteral("gradientBacking"));
    ASSERT_NE(backing, nullptr);
    EXPECT_TRUE(backing->isVisible());
    // The backing is white in the light scheme and black in the dark one.
    EXPECT_EQ(backing->property("color").value<QColor>(), QColor(Qt::white));
    environment.setColorScheme(platform::Environment::ColorScheme::Dark);
    EXPECT_EQ(backing->property("color").value<QColor>(), QColor(Qt::black));
    // With the system version set to 26.0, both the backing and the gradient are hidden.
    environment.setSystemVersionText(QStringLiteral("26.0"));
    EXPECT_FALSE(backing->isVisible());
    EXPECT_FALSE(harness.find<QQuickItem>(QStringLiteral("gradient"))->isVisible());
}

TEST_F(ComponentsQml, SelectableTextIsReadOnlyAndSizedByItsObject)
{
    // A fixed font and pixel size keep the text layout the same from run to run.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    screens::SelectableTextViewRepresentable text(QStringLiteral("https://example.org/a/very/long/path ") +
                                                      QString(80, QLatin1Char('x')),
                                                  font);
    QmlHarness harness;
    auto *view = qobject_cast<QQuickItem *>(
        harness.load(QStringLiteral("SelectableTextViewRepresentable.qml"), {{"object", object(&text)}}));
    ASSERT_NE(view, nullptr) << harness.errors().join('\n').toStdString();
    auto *edit = harness.find<QQuickItem>(QStringLiteral("selectableText"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->property("readOnly").toBool());
    EXPECT_TRUE(edit->property("selectByMouse").toBool());
    // The view's implicit height is what the object computes for the view's width, and it grows
    // when the text gets longer.
    EXPECT_EQ(view->implicitHeight(), text.heightForWidth(view->width()));
    const double before = view->implicitHeight();
    text.setText(text.text() + QString(200, QLatin1Char('y')));
    EXPECT_GT(view->implicitHeight(), before);
    // A selection can be made, and the text stays as it was after typing.
    edit->forceActiveFocus();
    QMetaObject::invokeMethod(edit, "selectAll");
    EXPECT_FALSE(edit->property("selectedText").toString().isEmpty());
    harness.key(Qt::Key_A);
    EXPECT_EQ(edit->property("text").toString(), text.text());
}

// The height the object computes is the height the drawn text takes, for long texts, paragraphs and long words.
TEST_F(ComponentsQml, SelectableTextHeightIsTheLaidOutTextHeight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(17);
    QString longText;
    // 120 repetitions make a text that wraps over many lines at every width below.
    for (int i = 0; i < 120; ++i)
        longText += QStringLiteral("https://orvanek.example/menu/%1 today's lunch, ").arg(i);
    // The texts cover long wrapped text, paragraphs with an empty line and a CRLF break, one
    // unbroken word and an empty string.
    const QString texts[] = {
        longText,
        QStringLiteral("first\n\nthird paragraph after an empty one\r\nfourth"),
        QString(400, QLatin1Char('w')),
        QString(),
    };
    screens::SelectableTextViewRepresentable text(QString(), font);
    QmlHarness harness;
    auto *view = qobject_cast<QQuickItem *>(
        harness.load(QStringLiteral("SelectableTextViewRepresentable.qml"), {{"object", object(&text)}}));
    ASSERT_NE(view, nullptr) << harness.errors().join('\n').toStdString();
    auto *edit = harness.find<QQuickItem>(QStringLiteral("selectableText"));
    ASSERT_NE(edit, nullptr);
    // Each width is applied by resizing the window, with its height fixed at 844.
    for (const int width : {120, 333, 640}) {
        harness.resize(QSize(width, 844));
        ASSERT_EQ(view->width(), width);
        for (const QString &t : texts) {
            text.setText(t);
            // The laid-out height is rounded up to a whole pixel, and heightForWidth must give
            // that same value.
            const double laidOut = std::ceil(edit->property("contentHeight").toDouble());
            EXPECT_EQ(text.heightForWidth(width), laidOut) << width << " " << t.left(20).toStdString();
            EXPECT_EQ(view->implicitHeight(), laidOut);
        }
    }
}

TEST_F(ComponentsQml, DocumentPickerRepresentableCallsBackAndFinishes)
{
    std::vector<QString> picked;
    // The callback records each picked URL as a local path.
    screens::DocumentPickerViewRepresentable picker({QStringLiteral("public.folder")}, false,
                                                    [&](const platform::URL &url) { picked.push_back(url.toLocalFile()); });
    QmlHarness harness;
    QObject *view = harness.load(QStringLiteral("DocumentPickerViewRepresentable.qml"),
                                 {{"object", object(&picker)}, {"openWhenShown", false}});
    ASSERT_NE(view, nullptr) << harness.errors().join('\n').toStdString();
    QSignalSpy finished(view, SIGNAL(finished()));
    {
        // Qt Quick's own folder dialog never frees the tinted images of its icons, nor their textures.
        testing_support::QtLeaksIgnored qtDialog;
        QMetaObject::invokeMethod(view, "open");
        harness.settle();
    }
    QObject *dialog = harness.find(QStringLiteral("documentPickerFolderDialog"));
    ASSERT_NE(dialog, nullptr);
    // Choosing /tmp and accepting must call the callback once with that path and emit finished
    // once.
    dialog->setProperty("selectedFolder", QUrl::fromLocalFile(QStringLiteral("/tmp")));
    QMetaObject::invokeMethod(dialog, "accept");
    harness.settle();
    EXPECT_EQ(picked, std::vector<QString>{QStringLiteral("/tmp")});
    EXPECT_EQ(finished.count(), 1);
}

} // namespace
