/*
 * Runs the intents inside the test process, against the fixture's emptied store and its recording
 * URL opener. The scan intent is driven by filling in its image, saveToHistory and trim fields and
 * calling perform. A failed scan is caught as the IntentError that perform throws. The opening
 * intents and the one app shortcut are checked only through the URLs they hand to the opener, in
 * the order they ran.
 */
#include "app/intents/AppShortcuts.h"
#include "app/intents/ScanQRFromImageIntent.h"
#include "app/intents/ShowFavoriteIntent.h"
#include "app/intents/ShowScanIntent.h"

#include "IntentsFixture.h"

namespace {

using app::ScanQRFromImageIntent;
using IntentError = ScanQRFromImageIntent::IntentError;

class ScanQRFromImageIntentTest : public IntentsFixture {
protected:
    // Saving and trimming default to on, as in the intent's own defaults listed by the program.
    QString scan(const QString &path, bool saveToHistory = true, bool trim = true)
    {
        ScanQRFromImageIntent intent;
        intent.image = platform::IntentFile::fromPath(path);
        intent.saveToHistory = saveToHistory;
        intent.trim = trim;
        return intent.perform();
    }

    // Yields the thrown IntentError, or nullopt when perform returns; any other exception is left
    // to fail the test.
    std::optional<IntentError> scanError(const QString &path)
    {
        try {
            scan(path);
        } catch (const IntentError &error) {
            return error;
        }
        return std::nullopt;
    }
};

TEST_F(ScanQRFromImageIntentTest, FailsWithItsMessagesAndRecordsNothing)
{
    // A blank white picture is a valid image with no code in it, so it fails with noQRCodeInImage
    // rather than inputNotImage.
    QImage blank(300, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const auto notImage = scanError(writeFile("note.png", "not an image at all"));
    const auto noCode = scanError(writeImage("blank.png", blank));

    ASSERT_TRUE(notImage);
    EXPECT_EQ(*notImage, IntentError::inputNotImage);
    EXPECT_EQ(notImage->localizedStringResource(), "The input file is not image.");
    ASSERT_TRUE(noCode);
    EXPECT_EQ(*noCode, IntentError::noQRCodeInImage);
    EXPECT_EQ(noCode->localizedStringResource(), "QR code not found.");
    EXPECT_TRUE(historyTexts().isEmpty());
}

TEST_F(ScanQRFromImageIntentTest, TrimKeepsOnlyTheFirstLinkWhenThereIsOne)
{
    struct Case {
        QString code;
        bool trim;
        QString expected;
    };
    const Case cases[] = {
        {"Menu at https://example.com/menu today", true, "https://example.com/menu"},
        {"Menu at https://example.com/menu today", false, "Menu at https://example.com/menu today"},
        {"no link in here", true, "no link in here"},
        {"no link in here", false, "no link in here"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scan(writeCode(c.code), false, c.trim), c.expected) << c.code.toStdString();
    EXPECT_TRUE(historyTexts().isEmpty());
}

TEST_F(ScanQRFromImageIntentTest, SavingKeepsTheTwentyNewestAndTheTextOnce)
{
    // Stored newest date first, so the store's own order (newest insertion first) puts the oldest date on top.
    const QDateTime start = sandbox.clock().now().addDays(-1);
    for (int i = 19; i >= 0; --i)
        addHistory(QString("text %1").arg(i), start.addSecs(i));

    const QString path = writeCode("https://example.com/new");
    EXPECT_EQ(scan(path), "https://example.com/new");
    QStringList texts = historyTexts();
    EXPECT_EQ(texts.size(), 20);
    EXPECT_EQ(texts.first(), "https://example.com/new");
    EXPECT_FALSE(texts.contains("text 0"));
    EXPECT_TRUE(texts.contains("text 1"));

    // The second scan comes 60 s later, so "text 5" is the newest by date. The size stays 20 and
    // it appears once, so the old row was replaced rather than joined by a second one, and "text
    // 1" survives.
    sandbox.clock().advance(60);
    EXPECT_EQ(scan(writeCode("text 5"), true, false), "text 5");
    texts = historyTexts();
    EXPECT_EQ(texts.size(), 20);
    EXPECT_EQ(texts.first(), "text 5");
    EXPECT_EQ(texts.count("text 5"), 1);
    EXPECT_TRUE(texts.contains("text 1"));
    EXPECT_TRUE(sandbox.consoleLines().isEmpty());
}

TEST_F(IntentsFixture, OpeningIntentsOpenTheApplicationsOwnURLs)
{
    app::ShowFavoriteIntent showFavorite;
    // Only the id reaches the URL; the title and the empty third field do not show in it.
    showFavorite.target = app::QREntity{"0F8E6D3A-91B2-4C1D-8E7F-2A3B4C5D6E7F", "Menu", std::nullopt};
    showFavorite.perform();

    app::ShowScanIntent showScan;
    showScan.openAfterScan = false;
    showScan.perform();

    const auto shortcuts = app::AppShortcuts::appShortcuts();
    ASSERT_EQ(shortcuts.size(), 1u);
    EXPECT_EQ(shortcuts[0].intentTitle, "Code Scanner");
    EXPECT_EQ(shortcuts[0].phrasesFor("Vellumo"), QStringList{"Scan QR Code with Vellumo"});
    EXPECT_EQ(shortcuts[0].shortTitle, "Scan QR Code");
    EXPECT_EQ(shortcuts[0].systemImageName, "qrcode.viewfinder");
    // Running the shortcut performs Code Scanner with openAfterScan left at its default, which
    // gives the third, "true" URL below.
    EXPECT_EQ(shortcuts[0].run().status, platform::IntentRunOutcome::Status::Succeeded);

    EXPECT_EQ(openedURLs(), QStringList({"vellumo://showItemWith?id=0F8E6D3A-91B2-4C1D-8E7F-2A3B4C5D6E7F",
                                         "vellumo://scan?openAfterScan=false", "vellumo://scan?openAfterScan=true"}));
}

} // namespace
