/*
 * Checks the RowLabel QML component against HistoryCellView rows built in C++. Each test loads an
 * inline Column of labels through QmlHarness and passes the theme and the rows as required
 * properties. It then finds the labels' inner items by object name and reads their visibility,
 * line count and truncation. The second test changes the rows' text only after the scene is
 * loaded, so it checks that the label follows a change rather than only its first layout. The rows
 * come from row(), which hands each new view the fixture's environment and owner, and the test
 * code never deletes them itself.
 */
#include "platform/ui/harness/QmlHarness.h"
#include "screens/rows/HistoryCellView.h"
#include "support/TestEnvironment.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using qml_testing::QmlHarness;

namespace {

class RowLabelQml : public ::testing::Test {
protected:
    // Builds a history row from an optional title and a text passed as its URL; the two empty
    // braces leave the constructor's other two arguments default-constructed. Pass std::nullopt
    // for an untitled row, which the label shows as up to two lines of text.
    screens::HistoryCellView *row(std::optional<QString> title, const QString &url)
    {
        return new screens::HistoryCellView(std::move(title), url, {}, {}, &environment, &owner);
    }

    // Members are built in declaration order and torn down in reverse, so owner goes first, then
    // environment, then sandbox.
    testing_support::Sandbox sandbox;
    platform::Environment environment;
    QObject owner;
};

// Icon or "safari"; title over text on one line each; an untitled text cut after two lines and always two tall.
TEST_F(RowLabelQml, IconAndOneOrTwoLines)
{
    // The phrase is 50 characters, so six copies make 300, far more than two lines of a 300-wide
    // label can hold.
    const QString longText = QString(QStringLiteral("a rather long text that needs more than two lines ")).repeated(6);
    QmlHarness harness;
    // All three labels have the same width, so their heights can be compared: short and long have
    // no title, and titled puts a title over the same long text.
    QObject *scene = harness.loadInline(R"(
        import QtQuick
        import Vellumo.Screens
        Column {
            required property QtObject theme
            required property QtObject shortRow
            required property QtObject longRow
            required property QtObject titledRow
            width: 300
            RowLabel { objectName: "short"; width: 300; row: shortRow; theme: parent.theme }
            RowLabel { objectName: "long"; width: 300; row: longRow; theme: parent.theme }
            RowLabel { objectName: "titled"; width: 300; row: titledRow; theme: parent.theme }
        })",
                                        {{"theme", QVariant::fromValue<QObject *>(environment.theme())},
                                         {"shortRow", QVariant::fromValue<QObject *>(row(std::nullopt, QStringLiteral("https://github.com/orvanek")))},
                                         {"longRow", QVariant::fromValue<QObject *>(row(std::nullopt, longText))},
                                         {"titledRow", QVariant::fromValue<QObject *>(row(QStringLiteral("Lunch"), longText))}});
    // A null scene means the inline QML failed to load; the harness errors say why.
    ASSERT_NE(scene, nullptr) << harness.errors().join('\n').toStdString();
    // Finds an inner item by object name under the named label; a miss fails the test with both
    // names and returns null.
    const auto part = [&](const char *label, const char *name) {
        auto *found = QmlHarness::findItem(harness.find<QQuickItem>(QString::fromLatin1(label)), QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << label << " " << name;
        return found;
    };

    // The short, link-like row shows its icon and hides the symbol, while the plain long text
    // shows the symbol.
    EXPECT_TRUE(part("short", "rowIcon")->isVisible());
    EXPECT_FALSE(part("short", "rowSymbol")->isVisible());
    EXPECT_TRUE(part("long", "rowSymbol")->isVisible());
    // Equal implicit heights show that a one-line untitled row still takes the height of two
    // lines.
    EXPECT_EQ(harness.find<QQuickItem>("short")->implicitHeight(), harness.find<QQuickItem>("long")->implicitHeight());
    // The long text is cut at exactly two lines and reports itself as truncated.
    EXPECT_EQ(part("long", "rowText")->property("lineCount").toInt(), 2);
    EXPECT_TRUE(part("long", "rowText")->property("truncated").toBool());

    // With a title, the two-line text is hidden and the same text appears as a one-line, truncated
    // subtitle under the title.
    EXPECT_FALSE(part("titled", "rowText")->isVisible());
    EXPECT_EQ(part("titled", "rowTitle")->property("text").toString(), QStringLiteral("Lunch"));
    EXPECT_EQ(part("titled", "rowSubtitle")->property("lineCount").toInt(), 1);
    EXPECT_TRUE(part("titled", "rowSubtitle")->property("truncated").toBool());
    // Checked last, so that warnings raised by any of the reads above are caught as well.
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

// A row lays out only the start of a long text (a whole mebibyte took seconds a row): a prefix of a few hundred
// characters and "…", never half of a character, and it follows the row's text.
TEST_F(RowLabelQml, LaysOutABoundedPrefixOfALongText)
{
    // One character outside the basic plane, so it takes two UTF-16 units; it is built from its
    // UTF-8 bytes.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // 1,048,576 copies of one ASCII letter.
    const QString megabyte(1 << 20, QLatin1Char('w'));
    struct Case {
        const char *name;
        QString text;
    };
    // Pairs of UTF-16 units at even and at odd places, so that one of them straddles any cut.
    for (const Case &c : {Case{"plain", megabyte}, Case{"pairs", emoji.repeated(2000)},
                          Case{"shifted pairs", QStringLiteral("a") + emoji.repeated(2000)}}) {
        // Adds the case name to every failure message raised in this iteration.
        SCOPED_TRACE(c.name);
        // Both rows start short and get the long text only after the scene is loaded.
        screens::HistoryCellView *longRow = row(std::nullopt, QStringLiteral("short"));
        screens::HistoryCellView *titledRow = row(QStringLiteral("Lunch"), QStringLiteral("short"));
        // Each case gets a fresh harness, so the QML errors of one case are checked on their own.
        QmlHarness harness;
        QObject *scene = harness.loadInline(R"(
            import QtQuick
            import Vellumo.Screens
            Column {
                required property QtObject theme
                required property QtObject longRow
                required property QtObject titledRow
                width: 300
                RowLabel { objectName: "long"; width: 300; row: longRow; theme: parent.theme }
                RowLabel { objectName: "titled"; width: 300; row: titledRow; theme: parent.theme }
            })",
                                            {{"theme", QVariant::fromValue<QObject *>(environment.theme())},
                                             {"longRow", QVariant::fromValue<QObject *>(longRow)},
                                             {"titledRow", QVariant::fromValue<QObject *>(titledRow)}});
        ASSERT_NE(scene, nullptr) << harness.errors().join('\n').toStdString();
        longRow->setUrl(c.text);
        titledRow->setUrl(c.text);

        // label is the row's own bounded prefix. For the plain case it must be between 200 and
        // 1000 characters, all of them the same letter except a final ellipsis (U+2026).
        const QString label = longRow->property("label").toString();
        EXPECT_GE(label.size(), 200);
        EXPECT_LE(label.size(), 1000);
        EXPECT_TRUE(label.endsWith(QChar(0x2026)));
        // chopped(1) drops the ellipsis, so what remains must be an exact prefix of the text;
        // isValidUtf16 fails if the cut split a pair, and the odd-offset case catches the cuts
        // that the even case misses.
        EXPECT_TRUE(c.text.startsWith(label.chopped(1)));
        EXPECT_TRUE(label.isValidUtf16());
        // Reads a property of an inner item, or returns an invalid QVariant when the item is
        // missing; its toString() is empty and fails the comparisons below.
        const auto shown = [&](const char *labelName, const char *name, const char *property = "text") {
            auto *found =
                QmlHarness::findItem(harness.find<QQuickItem>(QString::fromLatin1(labelName)), QString::fromLatin1(name));
            return found ? found->property(property) : QVariant();
        };
        // Compared whole, not printed: a failure would print a mebibyte.
        EXPECT_TRUE(shown("long", "rowText").toString() == label) << shown("long", "rowText").toString().size();
        EXPECT_TRUE(shown("titled", "rowSubtitle").toString() == label) << shown("titled", "rowSubtitle").toString().size();
        // Even the bounded prefix fills the two lines the untitled label allows.
        EXPECT_EQ(shown("long", "rowText", "lineCount").toInt(), 2);

        // A short text set afterwards is shown unchanged and without an ellipsis, so the label
        // tracks later changes rather than keeping the earlier cut.
        longRow->setUrl(QStringLiteral("short again"));
        EXPECT_EQ(shown("long", "rowText").toString(), QStringLiteral("short again"));
        EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
    }
}

} // namespace
