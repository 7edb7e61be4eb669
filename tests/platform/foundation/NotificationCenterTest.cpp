/*
 * Checks that NotificationCenter calls observers of a name in the order they were added, and that
 * an observer added with an empty name receives every notification. An ObserverRegistration
 * removes its observer when it goes out of scope, and an observer may remove itself while its own
 * notification is being delivered.
 */
#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

using namespace platform;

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
        // Both registrations are dropped at the closing brace, so only first remains for the posts
        // after this block.
        ObserverRegistration second("saved", [&](const Notification &) { seen << "second"; }, center);
        // The empty name matches every post, so this observer sees both "saved" and "other".
        ObserverRegistration any("", [&](const Notification &n) { seen << "any:" + n.name; }, center);
        center.post("saved", &sender);
        center.post("other");
    }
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
    NotificationCenter::Token token = 0;
    // The lambda captures token by reference, so by the time the first post runs it sees the value
    // assigned here.
    token = center.addObserver("x", [&](const Notification &) {
        ++calls;
        center.removeObserver(token);
    });
    center.post("x");
    center.post("x");
    // Removing itself during the first post stops the second post from reaching it.
    EXPECT_EQ(calls, 1);
}
