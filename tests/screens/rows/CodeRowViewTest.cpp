#include "screens/rows/CodeRowView.h"

#include <gtest/gtest.h>

namespace {

// A row cut off in the middle of a character as people see it would show a wrong one: another flag, or a letter
// without its accents. Each case moves the cut through every place inside such a character.
TEST(CodeRowView, ALongTextIsCutBetweenTheCharactersPeopleSee)
{
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"); // two regional indicators
    const QString accented = QString::fromUtf8("e\xCC\x81\xCC\xA3");            // e and two combining marks
    for (const QString &character : {flag, accented}) {
        for (qsizetype shift = 0; shift < character.size(); ++shift) {
            SCOPED_TRACE(QString("%1 shifted by %2").arg(character).arg(shift).toStdString());
            const QString text = QString(shift, QLatin1Char('a')) + character.repeated(400);
            screens::CodeRowView row(std::nullopt, text);
            const QString label = row.label();
            ASSERT_TRUE(label.endsWith(QChar(0x2026)));
            const QString start = label.chopped(1);
            EXPECT_TRUE(text.startsWith(start));
            EXPECT_LE(start.size(), screens::CodeRowView::labelLength);
            EXPECT_GT(start.size(), screens::CodeRowView::labelLength - character.size());
            EXPECT_EQ((start.size() - shift) % character.size(), 0) << start.size();
        }
    }
    // A character longer than the whole start is cut all the same, between two of its code points.
    const QString marks = QStringLiteral("e") + QString(1000, QChar(0x0301));
    EXPECT_EQ(screens::CodeRowView(std::nullopt, marks).label(),
              marks.left(screens::CodeRowView::labelLength) + QChar(0x2026));
}

} // namespace
