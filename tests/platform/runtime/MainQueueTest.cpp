/*
 * Tests check that an installed ManualClock holds main-queue work until runPending or advance
 * reaches its due time, that the same clock drives WallClock, and that a Timer fires once unless
 * invalidated first. Without a manual clock, work posted from another thread runs on the main
 * thread once the event loop is pumped. Each test that installs the clock uninstalls it before
 * ending, so later tests see real time again.
 */
#include "platform/runtime/MainQueue.h"
#include "platform/runtime/ManualClock.h"
#include "platform/runtime/WallClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace platform;

TEST(ManualClock, RunsWorkInDueOrderAndOnlyWhenTimeReachesIt)
{
    auto clock = ManualClock::install();
    std::vector<QString> order;
    MainQueue::asyncAfter(1.0, [&] { order.push_back("1.0"); });
    MainQueue::asyncAfter(0.1, [&] { order.push_back("0.1"); });
    MainQueue::async([&] { order.push_back("next"); });
    MainQueue::async([&] { order.push_back("next2"); });

    // runPending runs only work due now, so the 0.1 and 1.0 items stay queued.
    clock->runPending();
    EXPECT_EQ(order, (std::vector<QString>{"next", "next2"}));
    clock->advance(0.09);
    EXPECT_EQ(order.size(), 2u);
    // The total reaches exactly 0.1, so work runs when time equals its due time, not only once
    // time has passed it.
    clock->advance(0.01);
    EXPECT_EQ(order.back(), "0.1");
    // Work queued by work that runs within the window runs in the same advance.
    MainQueue::asyncAfter(0.2, [&] { MainQueue::asyncAfter(0.3, [&] { order.push_back("nested"); }); });
    // Clock at 0.1: the outer work is due at 0.3 and queues the inner work for 0.6, which is
    // exactly 0.1 + 0.5, so both run in this one advance while 1.0 waits.
    clock->advance(0.5);
    EXPECT_EQ(order.back(), "nested");
    // Time reaches 1.0, which empties the queue.
    clock->advance(0.4);
    EXPECT_EQ(order.back(), "1.0");
    EXPECT_EQ(clock->pendingCount(), 0);
    clock->uninstall();
}

TEST(ManualClock, DrivesTheWallClock)
{
    auto clock = ManualClock::install(QDateTime(QDate(2025, 3, 7), QTime(9, 41, 5), Qt::UTC));
    EXPECT_EQ(WallClock::now(), QDateTime(QDate(2025, 3, 7), QTime(9, 41, 5), Qt::UTC));
    // 61.5 seconds moves the wall clock by one minute, one second and 500 ms.
    clock->advance(61.5);
    EXPECT_EQ(WallClock::now(), QDateTime(QDate(2025, 3, 7), QTime(9, 42, 6, 500), Qt::UTC));
    clock->uninstall();
    // Once uninstalled, WallClock follows real time again, with five seconds of slack.
    EXPECT_LE(qAbs(WallClock::now().secsTo(QDateTime::currentDateTimeUtc())), 5);
}

TEST(Timer, FiresOnceUnlessInvalidated)
{
    auto clock = ManualClock::install();
    int fired = 0;
    auto timer = Timer::scheduledTimer(0.1, [&](Timer &t) {
        ++fired;
        // The timer already reads as invalid inside its own callback.
        EXPECT_FALSE(t.isValid());
    });
    EXPECT_TRUE(timer->isValid());
    clock->advance(0.1);
    // A second, longer advance shows the timer does not repeat.
    clock->advance(1.0);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());

    auto cancelled = Timer::scheduledTimer(0.1, [&](Timer &) { ++fired; });
    clock->advance(0.05);
    // Invalidated halfway to its due time, so it never fires.
    cancelled->invalidate();
    clock->advance(1.0);
    EXPECT_EQ(fired, 1);

    // A timer whose owner let go of it still fires.
    Timer::scheduledTimer(0.1, [&](Timer &) { ++fired; });
    clock->advance(0.1);
    EXPECT_EQ(fired, 2);
    clock->uninstall();
}

TEST(MainQueue, EventLoopRunsWorkFromOtherThreadsOnTheMainThread)
{
    std::atomic<bool> ran = false;
    QThread *mainThread = QThread::currentThread();
    QThread *ranOn = nullptr;
    auto *worker = QThread::create([&] {
        MainQueue::asyncAfter(0.01, [&] {
            ranOn = QThread::currentThread();
            ran = true;
        });
    });
    worker->start();
    // The posting thread has exited before the work runs.
    worker->wait();
    delete worker;
    // Events are pumped in 10 ms slices for at most 30 seconds.
    QDeadlineTimer deadline(30000);
    while (!ran && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ranOn, mainThread);
}
