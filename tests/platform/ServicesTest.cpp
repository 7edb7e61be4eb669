/*
 * Unit tests for the platform foundation services. They cover the UUID and timestamp helpers,
 * NotificationCenter delivery by name and in order, removal during and after delivery, the console
 * sink and fatal errors, and Analytics, both routed through a swappable client and written to a
 * JSON-lines queue file that records only signals sent after initialisation.
 */
#include "platform/services/Analytics.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/NotificationCenter.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace platform;

TEST(Identifiers, UUIDAndBackupStamp)
{
    const QString a = makeUUIDString();
    EXPECT_TRUE(isUUIDString(a));
    // UUID strings are upper case and in the 36-character hyphenated form.
    EXPECT_EQ(a, a.toUpper());
    EXPECT_EQ(a.size(), 36);
    EXPECT_NE(a, makeUUIDString());
    EXPECT_FALSE(isUUIDString("not-a-uuid"));

    // At 10:41:05.900 with a +3600 s offset, the stamp is 09:41:05Z: converted to UTC, with the
    // milliseconds dropped rather than rounded.
    const QDateTime local(QDate(2025, 3, 7), QTime(10, 41, 5, 900), QTimeZone(3600));
    EXPECT_EQ(iso8601Stamp(local), "2025-03-07T09:41:05Z");
}

TEST(NotificationCenter, DeliversByNameInOrderUntilRemoved)
{
    NotificationCenter center;
    QStringList seen;
    QObject sender;
    auto first = center.addObserver("saved", [&](const Notification &n) {
        EXPECT_EQ(n.object, &sender);
        seen << "first";
    });
    {
        // An ObserverRegistration stays registered only while it exists; the posts after this
        // block reach "first" alone.
        ObserverRegistration second("saved", [&](const Notification &) { seen << "second"; }, center);
        // An empty name observes every notification, whatever its name.
        ObserverRegistration any("", [&](const Notification &n) { seen << "any:" + n.name; }, center);
        center.post("saved", &sender);
        center.post("other");
    }
    // Observers of one name run in the order they were registered.
    EXPECT_EQ(seen, (QStringList{"first", "second", "any:saved", "any:other"}));
    seen.clear();
    center.post("saved", &sender);
    center.removeObserver(first);
    center.post("saved", &sender);
    EXPECT_EQ(seen, QStringList{"first"});
}

TEST(NotificationCenter, AnObserverMayRemoveItselfWhileBeingNotified)
{
    NotificationCenter center;
    int calls = 0;
    // The token is declared before the lambda so that the lambda can capture it by reference; by
    // the time "x" is posted it holds the value addObserver returned.
    NotificationCenter::Token token = 0;
    token = center.addObserver("x", [&](const Notification &) {
        ++calls;
        center.removeObserver(token);
    });
    center.post("x");
    center.post("x");
    // Removing itself during the first delivery keeps the second post from reaching it.
    EXPECT_EQ(calls, 1);
}

TEST(Console, LinesGoToTheSinkAndFatalStops)
{
    QStringList lines;
    setConsoleSink([&](const QString &line) { lines << line; });
    print("Load image");
    // The sink is cleared because it captures the local list by reference, which would otherwise
    // be left behind for later prints.
    setConsoleSink({});
    EXPECT_EQ(lines, QStringList{"Load image"});
    // EXPECT_DEATH runs the call in a child process and matches stderr against a regex, hence the
    // escaped dot.
    EXPECT_DEATH(fatalError("Shared file container could not be created."),
                 "Shared file container could not be created\\.");
}

TEST(Analytics, SendsOnlyThroughTheConfiguredClient)
{
    auto recorder = std::make_shared<AnalyticsRecorder>();
    // setClient returns the client it replaces, which is put back at the end so other tests see
    // the usual client.
    auto previous = Analytics::setClient(recorder);
    Analytics::initialize("6B1E4B1C-0C44-4E5A-9B5B-3D6F1C2A7E10");
    Analytics::signal("QRDetailAction.copy");
    Analytics::signal("URLScheme.showItemWith", {{"type", "favorite"}});
    Analytics::signal("Import.scan", {}, 2.0);
    EXPECT_EQ(recorder->appIDs, std::vector<QString>{"6B1E4B1C-0C44-4E5A-9B5B-3D6F1C2A7E10"});
    ASSERT_EQ(recorder->sent.size(), 3u);
    EXPECT_EQ(recorder->sent[1].parameters.at("type"), "favorite");
    EXPECT_EQ(recorder->sent[2].floatValue, 2.0);
    Analytics::setClient(previous);
}

TEST(Analytics, QueueFileHoldsOneLinePerSignalAfterInitialisation)
{
    testing_support::Sandbox sandbox;
    const QString path = sandbox.path() + "/data/vellumo/analytics-queue.jsonl";
    AnalyticsQueueFile client(path);
    // Sent before initialize, this signal does not reach the file; only the two later lines are
    // there.
    client.send({"before.init", {}, std::nullopt});
    client.initialize("APP");
    client.send({"Settings.exportCSV", {}, std::nullopt});
    client.send({"URLScheme.showItemWith", {{"type", "history"}}, 1.5});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    // Each line is a JSON object holding the app ID, the signal type, the parameters under
    // "payload" and the float value.
    const QJsonObject last = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(last.value("appID").toString(), "APP");
    EXPECT_EQ(last.value("type").toString(), "URLScheme.showItemWith");
    EXPECT_EQ(last.value("payload").toObject().value("type").toString(), "history");
    EXPECT_EQ(last.value("floatValue").toDouble(), 1.5);
}
