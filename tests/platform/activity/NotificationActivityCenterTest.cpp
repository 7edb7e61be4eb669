/*
 * Tests NotificationActivityCenter against a fake org.freedesktop.Notifications service exported
 * on a private D-Bus. A request shows a persistent notification built by a registered presenter.
 * The activity list is persisted at a path in the app group, so a second center over the same file
 * sees the same activities. Ending an activity, a user dismissal and the service going away all
 * close or drop it. The fixture's waitFor alternates between processing Qt events and running the
 * sandbox clock, so that D-Bus replies and main-queue callbacks both get delivered.
 */
#include "platform/activity/ActivityPresentation.h"
#include "platform/activity/NotificationActivityCenter.h"

#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// A notification service of our own on a private bus.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One shown notification, with the arguments of its Notify call.
    struct Shown {
        QString appName;
        QString summary;
        QString body;
        QVariantMap hints;
        int timeout = -1;
    };
    // Notifications still on screen, keyed by the id Notify returned. The closed list holds ids in
    // the order CloseNotification was called for them.
    std::map<uint, Shown> open;
    std::vector<uint> closed;

    // What the user sees dismissing one.
    void dismiss(uint id)
    {
        open.erase(id);
        // Per the Notifications spec, reason 2 means the user dismissed it.
        emit NotificationClosed(id, 2);
    }

public slots:
    // The parameters follow the spec's Notify order, and the replaces id, the icon and the actions
    // are ignored. Ids start at 1 and rise by one, so the tests can refer to the first and second
    // requests as 1 and 2.
    uint Notify(const QString &appName, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &hints, int timeout)
    {
        open[m_next] = {appName, summary, body, hints, timeout};
        return m_next++;
    }
    void CloseNotification(uint id)
    {
        open.erase(id);
        closed.push_back(id);
        // Reason 3 is the spec's code for a close made by a CloseNotification call.
        emit NotificationClosed(id, 3);
    }

signals:
    void NotificationClosed(uint id, uint reason);

private:
    uint m_next = 1;
};

// Reads the image-data hint structure (width, height, stride, alpha, bits per sample, channels,
// bytes). It returns an empty size unless the byte count equals stride × height and the pixels are
// 8-bit with 4 channels.
QSize imageSize(const QVariant &hint)
{
    const auto argument = hint.value<QDBusArgument>();
    int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
    bool alpha = false;
    QByteArray data;
    argument.beginStructure();
    argument >> width >> height >> stride >> alpha >> bits >> channels >> data;
    argument.endStructure();
    if (data.size() != stride * height || channels != 4 || bits != 8)
        return {};
    return {width, height};
}

class NotificationActivityCenterTest : public ::testing::Test {
protected:
    // The client and server use separate connections, so the server's connection can own the
    // well-known name and later give it up.
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
        client = bus.connect("activity-client");
        ASSERT_TRUE(client.isConnected());
        m_serverBus = bus.connect("activity-server");
        ASSERT_TRUE(m_serverBus.isConnected());
        // The presenter reads the title from the activity's state and always supplies the body
        // "body" and a 300×300 white image.
        platform::registerActivityPresenter("TestAttributes", [](const platform::ActivityRecord &record) {
            QImage image(300, 300, QImage::Format_RGB32);
            image.fill(Qt::white);
            return platform::ActivityPresentation{record.content.state.value("title").toString(), "body", image};
        });
    }

    // Kept out of SetUp so that a test can run with no notification service at all.
    void startServer()
    {
        ASSERT_TRUE(m_serverBus.registerObject("/org/freedesktop/Notifications", &server,
                                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(m_serverBus.registerService("org.freedesktop.Notifications"));
    }

    // Releasing the name looks to the center like the service going away.
    void stopServer() { ASSERT_TRUE(m_serverBus.unregisterService("org.freedesktop.Notifications")); }

    // Lets D-Bus traffic and the main queue run until the condition holds (or a generous limit passes).
    bool waitFor(const std::function<bool()> &condition)
    {
        // A 10 s limit. Each pass processes events for up to 20 ms and then runs the main-queue
        // work they queued.
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            sandbox.clock().runPending();
            if (condition())
                return true;
        }
        return false;
    }

    platform::ActivityCenter::RequestResult request(platform::ActivityCenter &center, const QString &title)
    {
        std::optional<platform::ActivityCenter::RequestResult> result;
        center.request("TestAttributes", {}, {QJsonObject{{"title", title}}, std::nullopt, 0}, std::nullopt,
                       [&](platform::ActivityCenter::RequestResult answer) { result = std::move(answer); });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
        // An answer that never comes becomes an error, so the caller's holds_alternative check
        // fails instead of throwing.
        return result.value_or(platform::ActivityError{"no answer"});
    }

    void end(platform::ActivityCenter &center, const QString &id)
    {
        bool ended = false;
        center.end(id, std::nullopt, platform::ActivityDismissalPolicy::Immediate, [&] { ended = true; });
        EXPECT_TRUE(waitFor([&] { return ended; }));
    }

    testing_support::Sandbox sandbox;
    testing_support::PrivateBus bus;
    FakeNotificationServer server;
    // QDBusConnection has no default constructor, so both connections start from an empty name
    // until SetUp assigns real ones.
    QDBusConnection client{QString()};

private:
    QDBusConnection m_serverBus{QString()};
};

TEST_F(NotificationActivityCenterTest, ARequestShowsAPersistentNotificationThatEndingCloses)
{
    startServer();
    // The activity list file that lets separate centers share their activities.
    const QString list = sandbox.appGroup() + "/LiveActivities.json";
    platform::NotificationActivityCenter center(client, list);
    EXPECT_TRUE(center.areActivitiesEnabled());

    const auto first = request(center, "First");
    ASSERT_TRUE(std::holds_alternative<platform::ActivityRecord>(first));
    ASSERT_TRUE(std::holds_alternative<platform::ActivityRecord>(request(center, "Second")));
    ASSERT_EQ(server.open.size(), 2u);
    const auto &shown = server.open.begin()->second;
    EXPECT_EQ(shown.summary, "First");
    EXPECT_EQ(shown.body, "body");
    // A timeout of 0 means the notification never expires, and together with the resident hint it
    // stays shown.
    EXPECT_EQ(shown.timeout, 0);
    EXPECT_EQ(shown.hints.value("resident").toBool(), true);
    EXPECT_EQ(imageSize(shown.hints.value("image-data")), QSize(300, 300));

    // Another run of the program finds them in the app group, in the order they were started.
    platform::NotificationActivityCenter later(client, list);
    const auto activities = later.activities("TestAttributes");
    ASSERT_EQ(activities.size(), 2u);
    EXPECT_EQ(activities[0].id, std::get<platform::ActivityRecord>(first).id);
    EXPECT_EQ(activities[0].content.state.value("title"), "First");
    EXPECT_TRUE(later.activities("OtherAttributes").empty());

    // Ending through the second center closes notification 1, the first request's, and the first
    // center's listing reflects this because both read the same file.
    end(later, activities[0].id);
    EXPECT_EQ(server.closed, std::vector<uint>{1});
    EXPECT_EQ(server.open.size(), 1u);
    EXPECT_EQ(center.activities("TestAttributes").size(), 1u);
}

TEST_F(NotificationActivityCenterTest, ANotificationTheUserClosesEndsItsActivity)
{
    startServer();
    platform::NotificationActivityCenter center(client, sandbox.appGroup() + "/LiveActivities.json");
    ASSERT_TRUE(std::holds_alternative<platform::ActivityRecord>(request(center, "Kept")));
    ASSERT_TRUE(std::holds_alternative<platform::ActivityRecord>(request(center, "Dismissed")));

    // Id 2 is the "Dismissed" request, because ids are handed out in order.
    server.dismiss(2);
    ASSERT_TRUE(waitFor([&] { return center.activities("TestAttributes").size() == 1; }));
    EXPECT_EQ(center.activities("TestAttributes")[0].content.state.value("title"), "Kept");

    // A service that goes away takes its notifications with it.
    stopServer();
    EXPECT_TRUE(waitFor([&] { return center.activities("TestAttributes").empty(); }));
    EXPECT_FALSE(center.areActivitiesEnabled());
}

TEST_F(NotificationActivityCenterTest, ARequestIsListedAtOnceAndCanBeEndedBeforeTheServiceAnswers)
{
    startServer();
    const QString list = sandbox.appGroup() + "/LiveActivities.json";
    platform::NotificationActivityCenter center(client, list);
    std::optional<platform::ActivityCenter::RequestResult> answer;
    center.request("TestAttributes", {}, {QJsonObject{{"title", "Quick"}}, std::nullopt, 0}, std::nullopt,
                   [&](platform::ActivityCenter::RequestResult result) { answer = std::move(result); });

    // A second start of the same code looks for it before the notification service has answered.
    const auto listed = center.activities("TestAttributes");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].content.state.value("title"), "Quick");
    end(center, listed[0].id);
    EXPECT_TRUE(center.activities("TestAttributes").empty());

    // The late reply still arrives as a success, and the notification it showed is then closed
    // once.
    ASSERT_TRUE(waitFor([&] { return answer.has_value() && server.closed.size() == 1; }));
    EXPECT_TRUE(std::holds_alternative<platform::ActivityRecord>(*answer));
    EXPECT_TRUE(server.open.empty());
    EXPECT_TRUE(center.activities("TestAttributes").empty());
    // A fresh center reading the file also finds nothing, so the early end was written to disk.
    EXPECT_TRUE(platform::NotificationActivityCenter(client, list).activities("TestAttributes").empty());
}

TEST_F(NotificationActivityCenterTest, WithoutANotificationServiceTheRequestFails)
{
    // With no list path, nothing is persisted.
    platform::NotificationActivityCenter center(client, std::nullopt);
    EXPECT_FALSE(center.areActivitiesEnabled()); // known before anything is asked of it
    const auto result = request(center, "Nobody");
    ASSERT_TRUE(std::holds_alternative<platform::ActivityError>(result));
    EXPECT_TRUE(std::get<platform::ActivityError>(result).description.startsWith("Live Activities are not available: "));
    EXPECT_TRUE(center.activities("TestAttributes").empty());

    // A connection name that was never connected stands for having no bus.
    platform::NotificationActivityCenter noBus(QDBusConnection(QStringLiteral("no-such-connection")), std::nullopt);
    EXPECT_FALSE(noBus.areActivitiesEnabled());
    EXPECT_TRUE(std::holds_alternative<platform::ActivityError>(request(noBus, "Nobody")));
}

} // namespace

#include "NotificationActivityCenterTest.moc"
