/*
 * Checks that the shared URLOpenerRecorder records each URL and delivers its preset answer only
 * when the main queue runs.
 */
#include "platform/services/URLOpener.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(URLOpener, RecorderAnswersOnTheMainQueue)
{
    testing_support::Sandbox sandbox;
    auto recorder = std::make_shared<URLOpenerRecorder>();
    auto previous = URLOpener::setShared(recorder);
    recorder->answer = false;
    std::optional<bool> answer;
    URLOpener::shared().open(*URL::fromString("https://example.com"), [&](bool ok) { answer = ok; });
    // Inside open, no answer has arrived yet.
    EXPECT_FALSE(answer);
    sandbox.clock().runPending();
    EXPECT_EQ(answer, false);
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_EQ(recorder->opened[0].absoluteString(), "https://example.com");
    URLOpener::setShared(previous);
}
