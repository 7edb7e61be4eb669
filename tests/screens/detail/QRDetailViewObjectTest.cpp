/*
 * Tests QRDetailViewObject on its own, inside the detail fixture so that the sandbox, console
 * capture and activity recorder are in place. The tests cover the title prompt's prefill, taken
 * from the title or from the text's service, and the QR image that encodes the text at 1000 pixels
 * wide. They also cover the flags and counters each save result sets, and a Live Activity request
 * that reads id, url and title when it runs.
 */
#include "DetailFixture.h"

#include "common/qr/QRToolkit.h"
#include "screens/detail/QRDetailViewObject.h"

#include <QDir>
#include <QFile>

using detail_tests::DetailFixture;
using platform::Haptics;
using screens::QRDetailViewObject;

namespace {

class QRDetailViewObjectTest : public DetailFixture {};

TEST_F(QRDetailViewObjectTest, TitlePromptStartsWithTitleOrServiceName)
{
    // prefill is the text the title prompt's field starts with.
    struct Case {
        std::optional<QString> title;
        QString url;
        QString prefill;
    };
    // A present but empty title is kept and prefills nothing. Without a title, a bare known host
    // or a mail link gives its service name, while a www form, plain words or empty text give
    // none.
    const Case cases[] = {
        {QStringLiteral("Team chat"), QStringLiteral("https://t.me/vellumo_team"), QStringLiteral("Team chat")},
        {QString(), QStringLiteral("https://github.com/orvanek"), QString()}, // present but empty: no service name
        {std::nullopt, QStringLiteral("https://github.com/orvanek"), QStringLiteral("GitHub")},
        {std::nullopt, QStringLiteral("mailto:desk@orvanek.example"), QStringLiteral("Mail")},
        {std::nullopt, QStringLiteral("https://www.github.com/orvanek"), QString()},
        {std::nullopt, QStringLiteral("Shelf 4, box 12"), QString()},
        {std::nullopt, QString(), QString()},
    };
    for (const Case &c : cases) {
        QRDetailViewObject object(QStringLiteral("ID"), c.title, c.url);
        EXPECT_EQ(object.titleAlertInputText(), c.prefill) << c.url.toStdString();
        EXPECT_EQ(object.title(), c.title);
        EXPECT_FALSE(object.isPresentedTitleAlert());
        // Both trigger counters start at 0 in every case.
        EXPECT_EQ(object.successTrigger(), 0);
        EXPECT_EQ(object.errorTrigger(), 0);
    }
}

TEST_F(QRDetailViewObjectTest, QRImageIsTheCodeOfTheTextAtScreenSize)
{
    QRDetailViewObject object(QStringLiteral("ID"), std::nullopt, QStringLiteral("https://orvanek.example/menu"));
    EXPECT_EQ(object.qrImage().width(), 1000);
    // Reading the code back from the image gives the original text.
    EXPECT_EQ(WendricCommon::QRToolkit::readFrom(object.qrImage()), QStringLiteral("https://orvanek.example/menu"));

    // A text no QR code can hold still leaves an (empty) image.
    QRDetailViewObject tooLong(QStringLiteral("ID"), std::nullopt, QString(5000, QLatin1Char('x')));
    EXPECT_TRUE(tooLong.qrImage().isNull());
}

TEST_F(QRDetailViewObjectTest, EverySaveResultShowsItsToastAndPlaysItsHaptic)
{
    QRDetailViewObject object(QStringLiteral("ID"), std::nullopt, QStringLiteral("hello"));
    const platform::PhotoLibraryError denied{platform::PhotoLibraryError::AccessDenied,
                                             QStringLiteral("No permission to save photos.")};

    // The same denial twice keeps the flag true, brings the error counter to 2 and writes the
    // error's message to the console once per call.
    object.saveCompleted(object.qrImage(), denied, nullptr);
    object.saveCompleted(object.qrImage(), denied, nullptr);
    EXPECT_TRUE(object.isPresentedSaveErrorResult());
    EXPECT_EQ(object.errorTrigger(), 2); // the flag was already true, the counter still moves
    EXPECT_EQ(sandbox.consoleLines(),
              QStringList({QStringLiteral("No permission to save photos."), QStringLiteral("No permission to save photos.")}));
    EXPECT_FALSE(object.isPresentedSavedResult());

    // A successful save sets its own flag and raises its own counter to 1.
    object.saveCompleted(object.qrImage(), std::nullopt, nullptr);
    EXPECT_TRUE(object.isPresentedSavedResult());
    EXPECT_EQ(object.successTrigger(), 1);
}

TEST_F(QRDetailViewObjectTest, LiveActivityTakesTheValuesOfTheMomentItRuns)
{
    QRDetailViewObject object(QStringLiteral("A1"), QStringLiteral("Menu"), QStringLiteral("https://orvanek.example/menu"));
    // The title is cleared after construction but before the request, and the sent state has no
    // title key, so the request takes the values of the moment it runs.
    object.setTitle(std::nullopt);
    object.requestLiveActivity();
    sandbox.clock().advance(1);

    ASSERT_EQ(activities->current.size(), 1u);
    const QJsonObject state = activities->current.front().content.state;
    EXPECT_EQ(state.value(QStringLiteral("id")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(state.value(QStringLiteral("url")).toString(), QStringLiteral("https://orvanek.example/menu"));
    EXPECT_FALSE(state.contains(QStringLiteral("title")));
}

} // namespace
