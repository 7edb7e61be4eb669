/*
 * Checks Environment, Theme and Symbols. Environment variables can force the color scheme and
 * system version, and a followed window sets the size class, idiom and scene phase. A presentation
 * child takes its parent's appearance and version, passes URLs and review requests onward, and
 * dismisses through its own action. Theme's text styles and colours switch with dark mode and
 * scale with the preferred text size, and every symbol name used must map to one glyph the icon
 * font has.
 */
#include "platform/services/URLOpener.h"
#include "platform/ui/Environment.h"
#include "platform/ui/ReviewRequester.h"
#include "platform/ui/Symbols.h"
#include "platform/ui/Theme.h"
#include "support/TestEnvironment.h"

#include <QRawFont>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using platform::Environment;
using platform::Theme;

namespace {

TEST(UiEnvironment, ForcedColorSchemeWinsOverThePalette)
{
    {
        // followDesktop must still report dark, whatever the palette says.
        testing_support::ScopedEnv dark("VELLUMO_COLOR_SCHEME", QStringLiteral("dark"));
        Environment environment;
        environment.followDesktop();
        EXPECT_EQ(environment.colorScheme(), Environment::ColorScheme::Dark);
        EXPECT_TRUE(environment.theme()->isDark());
    }
    testing_support::ScopedEnv light("VELLUMO_COLOR_SCHEME", QStringLiteral("Light"));
    // The value is matched without regard to case, so "Light" still gives Light.
    EXPECT_EQ(Environment::desktopColorScheme(), Environment::ColorScheme::Light);
}

TEST(UiEnvironment, SystemVersionComparesAsAVersion)
{
    Environment environment;
    // A freshly made Environment reports 18.0 when no version is set.
    EXPECT_EQ(environment.systemVersionText(), QStringLiteral("18.0"));
    EXPECT_FALSE(environment.systemVersionAtLeast(26));
    EXPECT_TRUE(environment.systemVersionAtLeast(18));
    environment.setSystemVersionText(QStringLiteral("26"));
    EXPECT_TRUE(environment.systemVersionAtLeast(26, 0));
    // Versions compare by number, part by part: 25.9.1 is below 26 and 100.1 is above it, though
    // "100.1" sorts before "26" as text.
    environment.setSystemVersionText(QStringLiteral("25.9.1"));
    EXPECT_FALSE(environment.systemVersionAtLeast(26));
    environment.setSystemVersionText(QStringLiteral("100.1"));
    EXPECT_TRUE(environment.systemVersionAtLeast(26));

    testing_support::ScopedEnv version("VELLUMO_SYSTEM_VERSION", QStringLiteral("26.1"));
    // The variable sets the version an Environment starts with.
    EXPECT_TRUE(Environment().systemVersionAtLeast(26));
}

// On a real display, window changes come back from the display server; this waits for them (bounded).
void resize(QWindow &window, int width)
{
    // Spying before the resize catches a change that arrives at once, so the wait happens only
    // when it has not arrived.
    QSignalSpy changed(&window, &QWindow::widthChanged);
    window.resize(width, window.height());
    if (changed.isEmpty())
        changed.wait(5000);
}

void setShown(QWindow &window, bool shown)
{
    window.setVisible(shown);
    // Showing waits for the window to be exposed and hiding waits until it no longer is, up to
    // five seconds either way.
    const bool reached = shown ? QTest::qWaitForWindowExposed(&window, 5000)
                               : QTest::qWaitFor([&] { return !window.isExposed(); }, 5000);
    EXPECT_TRUE(reached) << (shown ? "the window never appeared" : "the window never went away");
    // Delivers queued events so the Environment has seen the change before the next check.
    QCoreApplication::processEvents();
}

TEST(UiEnvironment, WindowDecidesSizeClassIdiomAndScenePhase)
{
    Environment environment;
    QWindow window;
    window.resize(800, 600);
    environment.followWindow(&window);
    EXPECT_EQ(environment.scenePhase(), Environment::ScenePhase::Background); // not shown yet
    setShown(window, true);
    // Being 800 wide when first shown makes it Pad and Regular.
    EXPECT_EQ(environment.userInterfaceIdiom(), Environment::UserInterfaceIdiom::Pad);
    EXPECT_EQ(environment.horizontalSizeClass(), Environment::UserInterfaceSizeClass::Regular);
    EXPECT_NE(environment.scenePhase(), Environment::ScenePhase::Background);

    // The idiom is the width the window opened at; the size class follows the width.
    resize(window, 599);
    // At 599 the size class turns Compact, while the idiom stays as first decided.
    EXPECT_EQ(environment.horizontalSizeClass(), Environment::UserInterfaceSizeClass::Compact);
    EXPECT_EQ(environment.userInterfaceIdiom(), Environment::UserInterfaceIdiom::Pad);

    setShown(window, false);
    EXPECT_EQ(environment.scenePhase(), Environment::ScenePhase::Background);

    Environment phone;
    QWindow narrow;
    narrow.resize(390, 844);
    phone.followWindow(&narrow);
    setShown(narrow, true);
    EXPECT_EQ(phone.userInterfaceIdiom(), Environment::UserInterfaceIdiom::Phone);
    resize(narrow, 900);
    // Being 390 wide at first show gives Phone; widening to 900 changes the size class to Regular
    // but not the idiom.
    EXPECT_EQ(phone.userInterfaceIdiom(), Environment::UserInterfaceIdiom::Phone);
    EXPECT_EQ(phone.horizontalSizeClass(), Environment::UserInterfaceSizeClass::Regular);
}

TEST(UiEnvironment, PresentedContentFollowsItsParentAndDismissesItself)
{
    testing_support::Sandbox sandbox;
    auto opener = std::make_shared<platform::URLOpenerRecorder>();
    // setShared returns the shared service it replaces, and both are restored at the end so other
    // tests get theirs back.
    auto previousOpener = platform::URLOpener::setShared(opener);
    auto reviews = std::make_shared<platform::ReviewRequester>();
    auto previousReviews = platform::ReviewRequester::setShared(reviews);

    Environment parent;
    int parentDismissed = 0;
    parent.setDismissAction([&] { ++parentDismissed; });
    int childDismissed = 0;
    QObject owner;
    // Dismissing the child calls this action, not the parent's.
    Environment *child = parent.makePresentationChild([&] { ++childDismissed; }, &owner);

    parent.setColorScheme(Environment::ColorScheme::Dark);
    parent.setSystemVersionText(QStringLiteral("26.0"));
    // These were set on the parent after the child was made, and the child still sees them.
    EXPECT_TRUE(child->isDark());
    EXPECT_TRUE(child->theme()->isDark());
    EXPECT_TRUE(child->systemVersionAtLeast(26));

    child->dismiss();
    EXPECT_EQ(childDismissed, 1);
    EXPECT_EQ(parentDismissed, 0);

    // Open-URL and request-review reach whatever the parent does with them.
    child->openURL(QStringLiteral("https://example.org/a"));
    child->requestReview();
    // With no open-URL action on the parent, the URL goes to the shared opener.
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].absoluteString(), QStringLiteral("https://example.org/a"));
    EXPECT_EQ(reviews->requestCount(), 1);

    std::vector<QString> custom;
    parent.setOpenURLAction([&](const platform::URL &url, Environment::OpenURLCompletion completion) {
        custom.push_back(url.absoluteString());
        completion(false);
    });
    bool answer = true;
    child->openURL(*platform::URL::fromString(QStringLiteral("vellumo://scan")), [&](bool accepted) { answer = accepted; });
    // Once the parent has an action, the child's URL goes there instead of to the opener, and its
    // completion(false) reaches the caller.
    EXPECT_EQ(custom, std::vector<QString>{QStringLiteral("vellumo://scan")});
    EXPECT_FALSE(answer);
    EXPECT_EQ(opener->opened.size(), 1u);

    platform::URLOpener::setShared(previousOpener);
    platform::ReviewRequester::setShared(previousReviews);
}

TEST(UiTheme, TextStylesAndAppearanceColours)
{
    Theme theme;
    const std::vector<std::pair<QFont, int>> sizes{{theme.title(), 28},    {theme.title2(), 22},
                                                   {theme.title3(), 20},   {theme.body(), 17},
                                                   {theme.callout(), 16},  {theme.subheadline(), 15},
                                                   {theme.footnote(), 13}, {theme.caption(), 12}};
    for (const auto &[font, size] : sizes)
        EXPECT_EQ(font.pixelSize(), size);
    // An explicit size is used as given.
    EXPECT_EQ(theme.systemFont(60).pixelSize(), 60);

    EXPECT_EQ(theme.systemYellow(), QColor(255, 204, 0));
    EXPECT_EQ(theme.primary(), QColor(Qt::black));
    QSignalSpy changed(&theme, &Theme::changed);
    theme.setDark(true);
    EXPECT_EQ(changed.count(), 1);
    // Dark mode swaps each colour for its dark variant and announces it with one changed signal.
    EXPECT_EQ(theme.systemYellow(), QColor(255, 214, 10));
    EXPECT_EQ(theme.primary(), QColor(Qt::white));
    EXPECT_LT(theme.secondary().alphaF(), 1.0);

    // The preferred text size scales text styles and metrics, not fixed sizes.
    theme.setDynamicTypeScale(1.5);
    // 17 × 1.5 = 25.5, rounded to 26; scaled(18) gives 18 × 1.5 = 27 unrounded.
    EXPECT_EQ(theme.body().pixelSize(), 26);
    EXPECT_DOUBLE_EQ(theme.scaled(18), 27);
    EXPECT_EQ(theme.systemFont(60).pixelSize(), 60);
}

TEST(UiSymbols, EverySymbolTheScreensNameHasAGlyphInTheIconFont)
{
    const QStringList used{
        "applewatch", "arrow.down.doc", "arrow.down.doc.fill", "arrow.up.right", "bell", "bell.fill",
        "bell.slash.fill", "checkmark", "chevron.left", "chevron.right", "clock.arrow.circlepath", "doc.on.clipboard",
        "doc.on.clipboard.fill", "doc.on.doc", "document.on.document", "envelope", "flashlight.off.fill",
        "flashlight.on.fill", "gear",
        "hand.point.up.left", "hand.raised.fill", "hand.raised.palm.facing.fill", "heart.fill", "icloud",
        "icon.open", "lock.fill", "lock.open.fill", "photo.stack", "plus", "plus.square.dashed",
        "puzzlepiece.extension", "qrcode", "qrcode.viewfinder", "questionmark.diamond.fill", "safari",
        "square.and.arrow.down", "square.and.arrow.up", "star", "star.fill", "trash", "tray.fill", "video.slash.fill", "viewfinder",
        "wand.and.sparkles", "widget.small.badge.plus", "xmark"};
    QFont font(platform::Symbols::fontFamily());
    font.setPixelSize(24);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), QStringLiteral("Material Icons"));
    // Both the names Symbols lists and the names screens use are checked; each must map to a
    // single UTF-16 character the font supports.
    for (const QString &name : platform::Symbols::symbolNames() + used) {
        SCOPED_TRACE(name.toStdString());
        const QString glyph = platform::Symbols::glyphFor(name);
        ASSERT_EQ(glyph.size(), 1);
        EXPECT_TRUE(raw.supportsCharacter(glyph.at(0)));
    }
    // An unknown name maps to no glyph.
    EXPECT_TRUE(platform::Symbols::glyphFor(QStringLiteral("no.such.symbol")).isEmpty());
    EXPECT_EQ(platform::Symbols::materialNameFor(QStringLiteral("star.fill")), QStringLiteral("star"));
}

} // namespace
