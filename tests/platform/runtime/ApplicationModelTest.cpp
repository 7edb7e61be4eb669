#include "platform/runtime/ApplicationModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUuid>

#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

using namespace platform;

TEST(ApplicationModel, CommandLinesBecomeRequests)
{
    struct Case {
        QStringList arguments;
        QStringList request;
    };
    const Case cases[] = {
        {{}, {}},
        {{"vellumo://scan"}, {"vellumo://scan"}},
        {{"--shortcut-item", "PasteAction"}, {"--shortcut-item", "PasteAction"}},
        {{"--shortcut-item"}, {}},
        {{"--verbose", "vellumo://paste"}, {"vellumo://paste"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ApplicationModel::requestFromArguments(c.arguments), c.request) << c.arguments.join(' ').toStdString();
}

TEST(ApplicationModel, ASecondStartHandsItsRequestToTheRunningInstance)
{
    const QString name = "vellumo-test-" + QUuid::createUuid().toString(QUuid::Id128);
    ApplicationModel running(name);
    ASSERT_TRUE(running.listen());
    ApplicationModel second(name);
    EXPECT_FALSE(second.listen());

    std::vector<QString> urls;
    QStringList shortcuts;
    QObject::connect(&running, &ApplicationModel::openURL, [&](const URL &url) { urls.push_back(url.absoluteString()); });
    QObject::connect(&running, &ApplicationModel::performShortcutItem, [&](const QString &type) { shortcuts << type; });

    // The sender blocks while it waits for the answer, so it runs beside the event loop that answers.
    auto sent = QtConcurrent::run([name] {
        return ApplicationModel::sendToRunningInstance(name, {"vellumo://showItemWith?id=ABC"}) &&
               ApplicationModel::sendToRunningInstance(name, {"--shortcut-item", "ScanAction"});
    });
    QDeadlineTimer deadline(30000);
    while (!sent.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(sent.isFinished());
    EXPECT_TRUE(sent.result());
    EXPECT_EQ(urls, std::vector<QString>{"vellumo://showItemWith?id=ABC"});
    EXPECT_EQ(shortcuts, QStringList{"ScanAction"});
}

TEST(ApplicationModel, NobodyListeningMeansTheRequestIsNotTaken)
{
    EXPECT_FALSE(ApplicationModel::sendToRunningInstance("vellumo-test-nobody-" +
                                                             QUuid::createUuid().toString(QUuid::Id128),
                                                         {"vellumo://scan"}, 200));
}
