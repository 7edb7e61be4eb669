/*
 * Checks the small screen components against a shared Environment and, where timing matters, the
 * Sandbox clock. It covers colours and gradients chosen per colour scheme, the rounded background
 * reacting to pressed state and appearance, the button style holding a short tap pressed, toasts
 * that clear their bound flag one second after it turns true, the gradient backdrop turning clear
 * from system version 26, wrapped-text height with a bounded shown part, and the folder picker
 * forwarding one pick. Each test builds a component on the Environment, drives it through setters,
 * signals or clock advances, and then reads the derived values back.
 */
#include "screens/components/ActionResultView.h"
#include "screens/components/AddRoundedBackground.h"
#include "screens/components/DocumentPickerViewRepresentable.h"
#include "screens/components/GradientBackgroundView.h"
#include "screens/components/RoundedBackgroundColors.h"
#include "screens/components/RoundedButtonStyle.h"
#include "screens/components/SelectableTextViewRepresentable.h"
#include "support/TestEnvironment.h"

#include <QFontMetricsF>
#include <QSignalSpy>

#include <gtest/gtest.h>

using platform::Environment;
using Scheme = platform::Environment::ColorScheme;

namespace {

// Compares all four channels as floats with a tolerance of 0.002, which absorbs the rounding of
// colours stored in integer channels while still telling apart values one 8-bit step (about
// 0.0039) away.
void expectColor(const QColor &actual, double r, double g, double b, double a)
{
    EXPECT_NEAR(actual.redF(), r, 0.002);
    EXPECT_NEAR(actual.greenF(), g, 0.002);
    EXPECT_NEAR(actual.blueF(), b, 0.002);
    EXPECT_NEAR(actual.alphaF(), a, 0.002);
}

// The light fill works out to red 0.98 + 0.02 = 1, green 0.98 + 0.016 = 0.996, blue 0.98 + 0 =
// 0.98 and alpha 0.784 + 0.02 = 0.804; the dark fill is plain white at alpha 0.1.
TEST(Components, RoundedBackgroundColoursPerAppearance)
{
    // 98 % of white at 0.8 and 2 % of the light system yellow (255, 204, 0).
    expectColor(screens::roundedBackgroundFillColor(Scheme::Light), 1.0, 0.98 + 0.02 * 0.8, 0.98, 0.98 * 0.8 + 0.02);
    expectColor(screens::roundedBackgroundFillColor(Scheme::Dark), 1, 1, 1, 0.1);

    // The schemes differ in stop count as well as colour, so the size is asserted before indexing;
    // ASSERT_EQ ends the test there instead of reading a stop that is not there.
    const auto light = screens::roundedBackgroundStrokeGradient(Scheme::Light);
    ASSERT_EQ(light.colors.size(), 3u);
    expectColor(light.colors[1], 1, 1, 1, 0.1);
    EXPECT_EQ(light.startPoint, QPointF(0, 0));
    EXPECT_EQ(light.endPoint, QPointF(0.3, 1.0));
    const auto dark = screens::roundedBackgroundStrokeGradient(Scheme::Dark);
    ASSERT_EQ(dark.colors.size(), 2u);
    // The dark rim starts with the channels 255, 214 and 10 written as fractions of 255, at alpha
    // 0.2, and fades to transparent white.
    expectColor(dark.colors[0], 1.0, 214 / 255.0, 10 / 255.0, 0.2);
    expectColor(dark.colors[1], 1, 1, 1, 0);
    EXPECT_EQ(dark.startPoint, QPointF(-0.02, 0));
    EXPECT_EQ(dark.endPoint, QPointF(0, 0.7));
}

// Pressing halves the shadow radius (12 to 6) and the shadow opacity (0.2 to 0.1), raises the
// sheen from 0.1 to 0.5 and scales by 1.02, while the corner radius given to the constructor stays
// 12.
TEST(Components, AddRoundedBackgroundPressedAndAppearance)
{
    // A fresh Environment reads as the light scheme here, which is why the glow starts at width 4
    // and opacity 0.9.
    Environment environment;
    screens::AddRoundedBackground background(&environment, 12);
    EXPECT_EQ(background.radius(), 12);
    EXPECT_EQ(background.shadowRadius(), 12);
    EXPECT_DOUBLE_EQ(background.shadowOpacity(), 0.2);
    EXPECT_DOUBLE_EQ(background.sheenOpacity(), 0.1);
    EXPECT_DOUBLE_EQ(background.scale(), 1.0);
    background.setIsPressed(true);
    EXPECT_EQ(background.shadowRadius(), 6);
    EXPECT_DOUBLE_EQ(background.shadowOpacity(), 0.1);
    EXPECT_DOUBLE_EQ(background.sheenOpacity(), 0.5);
    EXPECT_DOUBLE_EQ(background.scale(), 1.02);

    // Fill, rim and inner glow switch together with the appearance.
    EXPECT_EQ(background.innerGlowLineWidth(), 4);
    EXPECT_DOUBLE_EQ(background.innerGlowOpacity(), 0.9);
    // The spy is attached before the switch, so exactly one appearanceChanged is counted for one
    // scheme change, and fill, stroke and glow are all read after that single signal.
    QSignalSpy appearance(&background, &screens::AddRoundedBackground::appearanceChanged);
    environment.setColorScheme(Scheme::Dark);
    EXPECT_EQ(appearance.count(), 1);
    EXPECT_EQ(background.innerGlowLineWidth(), 2);
    EXPECT_DOUBLE_EQ(background.innerGlowOpacity(), 0.2);
    EXPECT_EQ(background.fillColor(), screens::roundedBackgroundFillColor(Scheme::Dark));
    EXPECT_EQ(background.strokeColors().size(), 2);
    EXPECT_EQ(background.strokeEndPoint(), QPointF(0, 0.7));
}

TEST(Components, RoundedButtonStyleHoldsTheTapPressedForAMoment)
{
    // The sandbox owns the clock that the style's delays run on; being declared first, it is
    // destroyed after the style and the environment.
    testing_support::Sandbox sandbox;
    Environment environment;
    screens::RoundedButtonStyle style(&environment);
    auto *background = style.background();
    EXPECT_EQ(background->radius(), 12);

    // A tap that ends at once still shows the full pressed look until the ramp is over.
    style.setIsPressed(true);
    // A press and an immediate release keep localPressed on for the ramp: the view is still
    // pressed at 0.099 s and the final 0.001 s ends it, which pins the hold to exactly 0.1 s.
    style.setIsPressed(false);
    EXPECT_TRUE(style.localPressed());
    EXPECT_TRUE(background->isPressed());
    sandbox.clock().advance(0.099);
    EXPECT_TRUE(background->isPressed());
    sandbox.clock().advance(0.001);
    EXPECT_FALSE(style.localPressed());
    EXPECT_FALSE(background->isPressed());

    // A long press keeps the look through the button's own pressed state.
    style.setIsPressed(true);
    sandbox.clock().advance(2);
    EXPECT_FALSE(style.localPressed());
    EXPECT_TRUE(background->isPressed());
    style.setIsPressed(false);
    EXPECT_FALSE(background->isPressed());
    EXPECT_EQ(sandbox.clock().pendingCount(), 0); // letting go starts nothing

    // The metrics follow the preferred text size.
    EXPECT_EQ(style.scaledPaddingHorizontal(), 18);
    EXPECT_EQ(style.scaledPaddingVertical(), 14);
    EXPECT_EQ(style.scaledMinHeight(), 50);
    environment.setDynamicTypeScale(1.5);
    EXPECT_EQ(style.scaledMinHeight(), 75);
}

// A minimal QObject that owns a bool property for a toast to bind to; writes counts every setter
// call, including those that write the value already held.
class ToastOwner : public QObject {
    Q_OBJECT
public:
    bool flag() const { return m_flag; }
    void setFlag(bool flag)
    {
        m_flag = flag;
        ++writes;
        emit flagChanged(); // equal writes are announced as well
    }
    // The binding reads through flag, writes through setFlag and listens on flagChanged, so the
    // toast sees the owner's changes and its own hide goes through setFlag.
    platform::Binding<bool> binding()
    {
        return platform::Binding<bool>::property(this, &ToastOwner::flag, &ToastOwner::setFlag, &ToastOwner::flagChanged);
    }
    int writes = 0;
signals:
    void flagChanged();

private:
    bool m_flag = false;
};

TEST(Components, ToastHidesOneSecondAfterItFirstBecameTrue)
{
    testing_support::Sandbox sandbox;
    Environment environment;
    ToastOwner owner;
    screens::ActionResultView toast(owner.binding(), QStringLiteral("doc.on.clipboard.fill"), QStringLiteral("Copied"),
                                    &environment);
    EXPECT_EQ(toast.text(), QStringLiteral("Copied"));

    owner.setFlag(true);
    EXPECT_TRUE(toast.isPresented());
    sandbox.clock().advance(0.5);
    owner.setFlag(true); // already true: no second hide
    sandbox.clock().advance(0.499);
    EXPECT_TRUE(owner.flag());
    sandbox.clock().advance(0.001);
    EXPECT_FALSE(owner.flag());
    sandbox.clock().advance(5);
    EXPECT_FALSE(owner.flag());
    EXPECT_EQ(sandbox.clock().pendingCount(), 0);
}

// When the owner clears the flag early, the pending hide still fires at 1 s, but it writes false
// and so leaves the flag false.
TEST(Components, ToastClearedByItsOwnerStaysCleared)
{
    testing_support::Sandbox sandbox;
    Environment environment;
    ToastOwner owner;
    auto toast = std::make_unique<screens::ActionResultView>(owner.binding(), QStringLiteral("bell.fill"),
                                                             QStringLiteral("Added to Live Activity"), &environment);
    owner.setFlag(true);
    sandbox.clock().advance(0.3);
    owner.setFlag(false);
    sandbox.clock().advance(0.7);
    EXPECT_FALSE(owner.flag()); // the hide clears, it does not invert
    sandbox.clock().advance(3);
    EXPECT_FALSE(owner.flag());

    // The hide outlives the toast view, and a flag already true when the view is made schedules nothing.
    owner.setFlag(true);
    toast.reset();
    sandbox.clock().advance(1);
    EXPECT_FALSE(owner.flag());
    owner.setFlag(true);
    screens::ActionResultView late(owner.binding(), QStringLiteral("bell.fill"), QStringLiteral("x"), &environment);
    sandbox.clock().advance(2);
    EXPECT_TRUE(owner.flag());
}

// A view built with true turns clear from version 26.0 on and is drawn below it; a view built with
// false is drawn at every version. A version text without a minor part, such as 27, still counts
// as 26 or above.
TEST(Components, GradientBackgroundOnBothSidesOfVersion26)
{
    Environment environment;
    screens::GradientBackgroundView hiding(&environment, true);
    screens::GradientBackgroundView always(&environment, false);
    for (const char *version : {"18.0", "25.9"}) {
        environment.setSystemVersionText(QString::fromLatin1(version));
        EXPECT_FALSE(hiding.isClear()) << version;
    }
    for (const char *version : {"26.0", "26.1", "27"}) {
        environment.setSystemVersionText(QString::fromLatin1(version));
        EXPECT_TRUE(hiding.isClear()) << version;
        EXPECT_FALSE(always.isClear()) << version;
    }

    // In light mode the top colour is (0, 122, 255) at alpha 0 and the bottom is at alpha 0.1,
    // over white; in dark mode the alphas become 0.1 and 0.5, over black. rgb() drops alpha, so
    // channels and alpha are checked separately.
    const QColor accentLight(0, 122, 255);
    EXPECT_EQ(always.topColor().rgb(), accentLight.rgb());
    EXPECT_NEAR(always.topColor().alphaF(), 0.0, 0.01);
    EXPECT_NEAR(always.bottomColor().alphaF(), 0.1, 0.01);
    EXPECT_EQ(always.backingColor(), QColor(Qt::white));
    // One scheme switch emits changed exactly once.
    QSignalSpy changed(&always, &screens::GradientBackgroundView::changed);
    environment.setColorScheme(Scheme::Dark);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NEAR(always.topColor().alphaF(), 0.1, 0.01);
    EXPECT_NEAR(always.bottomColor().alphaF(), 0.5, 0.01);
    EXPECT_EQ(always.backingColor(), QColor(Qt::black));
}

// A named font at 17 px gives a known line height. Without a proposed width sizeThatFits returns
// nothing; at 300 the short text fills the full width in a single line, between one and two line
// heights tall.
TEST(Components, SelectableTextIsAsHighAsItsWrappedText)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(17);
    const double line = QFontMetricsF(font).height();
    screens::SelectableTextViewRepresentable view(QStringLiteral("short"), font);
    EXPECT_FALSE(view.sizeThatFits(std::nullopt));
    const auto one = view.sizeThatFits(300);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->width(), 300);
    EXPECT_GE(one->height(), line);
    EXPECT_LT(one->height(), 2 * line);

    // One word far wider than the line is broken inside and measured to its full height.
    view.setText(QString(200, QLatin1Char('w')));
    const double longWord = view.sizeThatFits(100)->height();
    EXPECT_GE(longWord, 10 * line);
    EXPECT_EQ(longWord, std::ceil(longWord));
    view.setText(QStringLiteral("first line\nsecond line"));
    EXPECT_GE(view.heightForWidth(300), 2 * line);
    EXPECT_LT(view.heightForWidth(300), 3 * line);

    // A text longer than the part shown is cut between the halves of no character and measured as shown.
    const qsizetype cut = screens::SelectableTextViewRepresentable::shownLength;
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    for (const QString &text : {QString(cut, QLatin1Char('w')), QString(cut - 1, QLatin1Char('w')) + emoji + "tail"}) {
        view.setText(text);
        EXPECT_EQ(view.text(), text);
        const QString shown = view.shownText();
        if (text.size() <= cut) {
            EXPECT_EQ(shown, text);
            continue;
        }
        EXPECT_EQ(shown, QString(cut - 1, QLatin1Char('w')) + QChar(0x2026));
        EXPECT_EQ(view.heightForWidth(300), screens::SelectableTextViewRepresentable(shown, font).heightForWidth(300));
    }
    view.setText(QStringLiteral("first line\nsecond line"));
    // A width of zero yields a height of zero.
    EXPECT_EQ(view.heightForWidth(0), 0);

    // The coordinator accepts edits and keeps the changed text on its own textView, while the
    // view's text stays as it was set.
    auto coordinator = view.makeCoordinator();
    EXPECT_TRUE(coordinator.shouldChangeText(0, 1, QStringLiteral("x")));
    coordinator.textViewDidChange(QStringLiteral("changed"));
    EXPECT_EQ(coordinator.textView.text, QStringLiteral("changed"));
    EXPECT_EQ(view.text(), QStringLiteral("first line\nsecond line"));
}

// With multiple selection off, a two-URL pick forwards only the first URL, as a local path; an
// empty pick and a cancel forward nothing.
TEST(Components, DocumentPickerHandsOneFolderToItsCallbackOnce)
{
    std::vector<QString> picked;
    screens::DocumentPickerViewRepresentable picker({QStringLiteral("public.folder")}, false,
                                                    [&](const platform::URL &url) { picked.push_back(url.toLocalFile()); });
    auto *controller = picker.controller();
    EXPECT_FALSE(controller->allowsMultipleSelection());
    EXPECT_TRUE(controller->picksFolders());
    controller->pick({QUrl::fromLocalFile(QStringLiteral("/tmp")), QUrl::fromLocalFile(QStringLiteral("/var"))});
    EXPECT_EQ(picked, std::vector<QString>{QStringLiteral("/tmp")});
    controller->pick({});
    controller->cancel();
    EXPECT_EQ(picked.size(), 1u);
}

} // namespace

#include "ComponentsTest.moc"
