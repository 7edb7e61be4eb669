/*
 * Tests check that Analytics forwards initialize and signal to whatever client setClient
 * installed. They also check AnalyticsQueueFile, a file-backed client that writes one JSON line
 * per signal sent after initialize, holding appID, type, payload and floatValue. Under a flood it
 * keeps the file within maxQueueBytes by dropping the oldest whole lines. Each test either
 * restores the previous client or writes under a Sandbox path.
 */
#include "platform/services/Analytics.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace platform;

TEST(Analytics, SendsOnlyThroughTheConfiguredClient)
{
    auto recorder = std::make_shared<AnalyticsRecorder>();
    // setClient returns the client it replaces, which is put back at the end so other tests keep
    // theirs.
    auto previous = Analytics::setClient(recorder);
    Analytics::initialize("6B1E4B1C-0C44-4E5A-9B5B-3D6F1C2A7E10");
    Analytics::signal("QRDetailAction.copy");
    Analytics::signal("URLScheme.showItemWith", {{"type", "favorite"}});
    // No parameters, but a float value, recorded as the third entry.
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
    // Sent before initialize, so it is not written; this is why two lines are expected.
    client.send({"before.init", {}, std::nullopt});
    client.initialize("APP");
    client.send({"Settings.exportCSV", {}, std::nullopt});
    client.send({"URLScheme.showItemWith", {{"type", "history"}}, 1.5});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // trimmed drops the final newline, so split yields no empty last entry.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject last = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(last.value("appID").toString(), "APP");
    EXPECT_EQ(last.value("type").toString(), "URLScheme.showItemWith");
    EXPECT_EQ(last.value("payload").toObject().value("type").toString(), "history");
    EXPECT_EQ(last.value("floatValue").toDouble(), 1.5);
}

TEST(Analytics, AFloodOfSignalsDropsTheOldestAndKeepsTheQueueBounded)
{
    testing_support::Sandbox sandbox;
    const QString path = sandbox.path() + "/data/vellumo/analytics-queue.jsonl";
    AnalyticsQueueFile client(path);
    client.initialize("APP");
    // Each line carries a long parameter, as a flood of long URLs gives; three times the bound in all.
    const QString padding(200, QLatin1Char('u'));
    // Each line carries at least 200 bytes of padding, so 3 × maxQueueBytes / 200 lines write at
    // least three times the bound.
    const int count = int(3 * AnalyticsQueueFile::maxQueueBytes / 200);
    for (int i = 0; i < count; ++i)
        client.send({"URLScheme.showItemWith", {{"n", QString::number(i)}, {"url", padding}}, std::nullopt});

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_LE(file.size(), AnalyticsQueueFile::maxQueueBytes);
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_GT(lines.size(), 1);
    // Whole lines only, the newest last, without gaps after the first one kept.
    const int first = QJsonDocument::fromJson(lines.first()).object().value("payload").toObject().value("n").toString().toInt();
    // A first kept index above zero shows the oldest lines were dropped.
    EXPECT_GT(first, 0);
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject line = QJsonDocument::fromJson(lines[i]).object();
        // Every line must parse as whole JSON, and n must rise by one per line; a failing line is
        // reported by its first 80 bytes.
        ASSERT_EQ(line.value("payload").toObject().value("n").toString().toInt(), first + i) << lines[i].left(80).constData();
    }
    // The newest kept line is count − 1; for example, first 100 and 50 lines give 150, equal to
    // count.
    EXPECT_EQ(first + lines.size(), count);
}
