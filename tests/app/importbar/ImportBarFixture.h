#pragma once

#include "app/importbar/TopButtonsView.h"

#include "platform/services/Analytics.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Pasteboard.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace records;

// An import bar over an in-memory pasteboard, with recorders for analytics and opened links, and the two failure
// actions counted.
class ImportBarTest : public ::testing::Test {
protected:
    ImportBarTest()
        : pasteboard(std::make_shared<platform::MemoryPasteboard>())
        , analytics(std::make_shared<platform::AnalyticsRecorder>())
        , opener(std::make_shared<platform::URLOpenerRecorder>())
        , newQRCode(platform::Binding<History *>::stored(nullptr))
    {
        previousPasteboard = platform::Pasteboard::setGeneral(pasteboard);
        previousAnalytics = platform::Analytics::setClient(analytics);
        previousOpener = platform::URLOpener::setShared(opener);
        bar = std::make_unique<app::TopButtonsView>(
            newQRCode, [this] { ++noNewContentCount; }, [this] { ++noCodeInImageCount; }, false, &environment);
    }
    ~ImportBarTest() override
    {
        bar.reset();
        platform::Pasteboard::setGeneral(previousPasteboard);
        platform::Analytics::setClient(previousAnalytics);
        platform::URLOpener::setShared(previousOpener);
    }

    // Runs the main queue's turns until the condition holds: a photo is read on a worker, which answers there.
    bool turnsUntil(const std::function<bool()> &condition)
    {
        return testing_support::runEventLoopUntil([&] {
            sandbox.clock().runPending();
            return condition();
        });
    }
    // Picks a photo and waits for its import, which ends by clearing the selection.
    void pickPhoto(const QString &path)
    {
        bar->setImageSelection(QUrl::fromLocalFile(path));
        EXPECT_TRUE(turnsUntil([this] { return bar->imageSelection().isEmpty(); })) << path.toStdString();
    }

    QString imported() const
    {
        History *history = newQRCode.get();
        return history ? history->url() : QStringLiteral("<none>");
    }

    testing_support::Sandbox sandbox;
    platform::Environment environment;
    std::shared_ptr<platform::MemoryPasteboard> pasteboard;
    std::shared_ptr<platform::AnalyticsRecorder> analytics;
    std::shared_ptr<platform::URLOpenerRecorder> opener;
    std::shared_ptr<platform::Pasteboard> previousPasteboard;
    std::shared_ptr<platform::Analytics::Client> previousAnalytics;
    std::shared_ptr<platform::URLOpener> previousOpener;
    platform::Binding<History *> newQRCode;
    int noNewContentCount = 0;
    int noCodeInImageCount = 0;
    std::unique_ptr<app::TopButtonsView> bar;
};
