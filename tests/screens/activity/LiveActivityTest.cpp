/*
 * Tests the live activity that shows a QR code. The content state is encoded to JSON and decoded
 * back, with the title present only when given. Each start goes through a shared in-memory
 * activity center, and its steps run on the sandbox clock. A start writes the QR image into the
 * app group, ends any activity already showing the same id, and requests a new one. A refused
 * request prints its message to the console, and a missing app group container stops the program.
 */
#include "screens/activity/ActivityManager.h"
#include "screens/activity/QRActivityAttributes.h"

#include "common/qr/QRToolkit.h"
#include "platform/activity/ActivityPresentation.h"
#include "platform/activity/InMemoryActivityCenter.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>

#include <gtest/gtest.h>

using screens::ActivityManager;
using screens::QRActivityAttributes;
using State = QRActivityAttributes::ContentState;

namespace {

// Parses JSON text and decodes the resulting object, so the cases can be written as raw strings.
std::optional<State> decodeText(const char *json)
{
    return State::decode(QJsonDocument::fromJson(json).object());
}

TEST(QRActivityContentState, EncodesTitleOnlyWhenThereIsOne)
{
    // The title key appears only for a present title. The attributes carry no fields, so they
    // encode to an empty object.
    EXPECT_EQ(State({"A", QStringLiteral("Menu"), "https://x.example"}).encode(),
              QJsonObject({{"id", "A"}, {"title", "Menu"}, {"url", "https://x.example"}}));
    const QJsonObject untitled = State{"A", std::nullopt, "text"}.encode();
    EXPECT_EQ(untitled, QJsonObject({{"id", "A"}, {"url", "text"}}));
    EXPECT_FALSE(untitled.contains("title"));
    EXPECT_EQ(QRActivityAttributes{}.encode(), QJsonObject());
}

TEST(QRActivityContentState, DecodesAsTheWidgetReadsIt)
{
    struct Case {
        const char *json;
        std::optional<State> expected;
    };
    // A null title reads the same as a missing one, and unknown keys are ignored. Empty strings
    // are kept as given. A missing id or url, or a value of the wrong JSON type, rejects the whole
    // state.
    const Case cases[] = {
        {R"({"id":"A","title":"T","url":"u"})", State{"A", QStringLiteral("T"), "u"}},
        {R"({"id":"A","url":"u"})", State{"A", std::nullopt, "u"}},
        {R"({"id":"A","title":null,"url":"u"})", State{"A", std::nullopt, "u"}},
        {R"({"id":"A","url":"u","extra":1})", State{"A", std::nullopt, "u"}},
        {R"({"id":"A","title":"","url":""})", State{"A", QString(""), ""}},
        {R"({"url":"u"})", std::nullopt},
        {R"({"id":"A"})", std::nullopt},
        {R"({"id":7,"url":"u"})", std::nullopt},
        {R"({"id":"A","title":3,"url":"u"})", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeText(c.json), c.expected) << c.json;
}

// An absent title and an empty title are different states, both for == and for qHash with the same
// seed. A state with an empty title also survives an encode and decode round trip.
TEST(QRActivityContentState, EqualityAndHashTellAbsentFromPresentTitles)
{
    const State untitled{"A", std::nullopt, "u"};
    const State emptyTitle{"A", QString(""), "u"};
    EXPECT_EQ(untitled, (State{"A", std::nullopt, "u"}));
    EXPECT_EQ(qHash(untitled, 1), qHash(State{"A", std::nullopt, "u"}, 1));
    EXPECT_NE(untitled, emptyTitle);
    EXPECT_NE(qHash(untitled, 1), qHash(emptyTitle, 1));
    EXPECT_NE(untitled, (State{"A", std::nullopt, "v"}));
    EXPECT_EQ(State::decode(emptyTitle.encode()), emptyTitle);
}

// SetUp makes center the shared activity center and TearDown puts the previous one back, so each
// test starts with no recorded activities.
class StartLiveActivity : public ::testing::Test {
protected:
    void SetUp() override { m_previous = platform::ActivityCenter::setShared(center); }
    void TearDown() override { platform::ActivityCenter::setShared(m_previous); }

    // Starts and lets every queued step run; true when the start reported back.
    bool start(const QString &id, const std::optional<QString> &title, const QString &url)
    {
        bool finished = false;
        // The completion captures finished by reference; runPending runs it before this function
        // returns, while finished still exists.
        ActivityManager().startLiveActivity(id, title, url, [&] { finished = true; });
        sandbox.clock().runPending();
        return finished;
    }

    std::vector<State> states() const
    {
        std::vector<State> result;
        // Decodes each recorded activity of this type in the center's order, and dereferences the
        // result as if every state decodes.
        for (const auto &record : center->activities(QRActivityAttributes::activityType()))
            result.push_back(*State::decode(record.content.state));
        return result;
    }

    QString imagePath() const { return sandbox.appGroup() + "/activityQRCache.png"; }

    testing_support::Sandbox sandbox;
    std::shared_ptr<platform::InMemoryActivityCenter> center = std::make_shared<platform::InMemoryActivityCenter>();

private:
    std::shared_ptr<platform::ActivityCenter> m_previous;
};

// Starting the same code again ends the earlier activity at once, with no final content. The new
// request then comes last, so the order becomes B, A.
TEST_F(StartLiveActivity, SameCodeTwiceEndsTheFirstAtOnceAndLeavesOne)
{
    ASSERT_TRUE(start("A", QStringLiteral("Menu"), "https://x.example"));
    ASSERT_TRUE(start("B", std::nullopt, "other"));
    ASSERT_TRUE(start("A", QStringLiteral("Menu"), "https://x.example"));

    EXPECT_EQ(states(), (std::vector<State>{{"B", std::nullopt, "other"}, {"A", QStringLiteral("Menu"), "https://x.example"}}));
    ASSERT_EQ(center->ended.size(), 1u);
    EXPECT_EQ(State::decode(center->ended[0].record.content.state)->id, "A");
    EXPECT_EQ(center->ended[0].policy, platform::ActivityDismissalPolicy::Immediate);
    EXPECT_FALSE(center->ended[0].finalContent);
    // Each request carries empty attributes, no stale date and a relevance score of 0.
    const auto &last = center->requested.back();
    EXPECT_EQ(last.attributes, QJsonObject());
    EXPECT_FALSE(last.content.staleDate);
    EXPECT_EQ(last.content.relevanceScore, 0);
    EXPECT_TRUE(sandbox.consoleLines().isEmpty());
}

// Two different ids leave both activities running, and the shared image file holds the QR code of
// the latest start.
TEST_F(StartLiveActivity, TwoCodesLeaveTwoActivitiesAndTheImageOfTheSecond)
{
    ASSERT_TRUE(start("A", std::nullopt, "first code"));
    ASSERT_TRUE(start("B", QStringLiteral("Second"), "second code"));

    EXPECT_EQ(states().size(), 2u);
    EXPECT_TRUE(center->ended.empty());
    const QImage image(imagePath(), "PNG");
    ASSERT_FALSE(image.isNull());
    // The cached image is 300 pixels wide and decodes back to the second code's text.
    EXPECT_EQ(image.width(), 300);
    EXPECT_EQ(WendricCommon::QRToolkit::readFrom(image), QStringLiteral("second code"));
    // Only the titled state carries a "title" key in its request.
    EXPECT_TRUE(center->requested.back().content.state.contains("title"));
    EXPECT_FALSE(center->requested.front().content.state.contains("title"));
}

// Even when the center refuses, the start still completes. The refusal text becomes exactly one
// console line, and the image has already been written.
TEST_F(StartLiveActivity, ARefusedRequestIsOneConsoleLineAfterTheImageIsWritten)
{
    center->failure = QStringLiteral("Live Activities are not available: no notification service");
    ASSERT_TRUE(start("A", std::nullopt, "text"));

    EXPECT_TRUE(states().empty());
    EXPECT_EQ(sandbox.consoleLines(), QStringList{"Live Activities are not available: no notification service"});
    EXPECT_TRUE(QFile::exists(imagePath()));
}

// A text too long for a QR code yields no image. The activity is still requested, and the earlier
// image file stays byte for byte as it was.
TEST_F(StartLiveActivity, ACodeWithoutAnImageStillRequestsAndKeepsTheOldFile)
{
    ASSERT_TRUE(start("A", std::nullopt, "first code"));
    const QByteArray before = [&] {
        QFile file(imagePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    const QString tooLong(4000, QLatin1Char('x')); // more than a QR code holds at level M
    ASSERT_TRUE(start("B", std::nullopt, tooLong));

    EXPECT_EQ(states().size(), 2u);
    QFile file(imagePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// The desktop presentation of the request uses the title as its summary and the URL as its body,
// and shows an image that decodes back to the URL.
TEST_F(StartLiveActivity, TheDesktopShowsTheCodeOfTheState)
{
    ASSERT_TRUE(start("A", QStringLiteral("Menu"), "https://x.example/menu"));
    const auto presentation = platform::presentActivity(center->requested.back());
    ASSERT_TRUE(presentation);
    EXPECT_EQ(presentation->summary, "Menu");
    EXPECT_EQ(presentation->body, "https://x.example/menu");
    EXPECT_EQ(WendricCommon::QRToolkit::readFrom(presentation->image), QStringLiteral("https://x.example/menu"));
}

// The environment variable points the app group below a plain file, so the container cannot be
// created. The death message regex escapes the full stop.
TEST_F(StartLiveActivity, NoAppGroupContainerStopsTheProgram)
{
    QFile blocker(sandbox.path() + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    testing_support::ScopedEnv group("VELLUMO_APP_GROUP_DIR", blocker.fileName() + "/group");
    EXPECT_DEATH(start("A", std::nullopt, "text"), "Shared file container could not be created\\.");
}

} // namespace
