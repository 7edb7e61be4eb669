/*
 * A shared gtest fixture for the detail-screen tests. It installs recorders for analytics,
 * haptics, pasteboard, sharing, photo library and activity center through each service's shared
 * setter, keeps the instances it replaced and restores them in reverse order when the test ends.
 * makeView builds a QRDetailView whose presenter callbacks append to a PresenterCalls record, with
 * settings kept in a plist under the sandbox. Tests act on the view and then read the recorders.
 */
#pragma once

#include "support/TestEnvironment.h"

#include "platform/services/Analytics.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/activity/InMemoryActivityCenter.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Haptics.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/ShareLink.h"
#include "records/settings/PublicSettings.h"
#include "screens/detail/QRDetailView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace records;

namespace detail_tests {

// What the presenter of the detail screen was asked to do.
struct PresenterCalls {
    // One entry per favourite toggle: the new favourite state and the title handed over with it,
    // nullopt when there is none.
    std::vector<std::pair<bool, std::optional<QString>>> toggles;
    std::vector<QString> opened;
    std::vector<QString> updates;
    // The value the open callback passes to its completion; a test sets it to false to make the
    // open come back refused.
    bool openAnswer = true;
};

// A sandbox with every service the detail screen talks to replaced by a recorder.
class DetailFixture : public ::testing::Test {
protected:
    // settings is initialised after sandbox because sandbox is declared earlier, so sandbox.path()
    // is already valid here.
    DetailFixture()
        : settings(std::make_shared<platform::UserDefaults>(sandbox.path() + QStringLiteral("/group-settings.plist")))
    {
        // Each setter returns the instance it replaced, which is kept so the destructor can put it
        // back.
        previousAnalytics = platform::Analytics::setClient(analytics);
        previousHaptics = platform::Haptics::setShared(haptics);
        previousPasteboard = platform::Pasteboard::setGeneral(pasteboard);
        previousShares = platform::ShareService::setShared(shares);
        previousPhotos = platform::PhotoLibrary::setShared(photos);
        previousActivities = platform::ActivityCenter::setShared(activities);
    }

    ~DetailFixture() override
    {
        // The services are restored in the reverse order of their installation.
        platform::ActivityCenter::setShared(previousActivities);
        platform::PhotoLibrary::setShared(previousPhotos);
        platform::ShareService::setShared(previousShares);
        platform::Pasteboard::setGeneral(previousPasteboard);
        platform::Haptics::setShared(previousHaptics);
        platform::Analytics::setClient(previousAnalytics);
    }

    std::unique_ptr<screens::QRDetailView> makeView(const QString &url, std::optional<QString> title = std::nullopt,
                                                    bool isFavorite = false,
                                                    screens::QRDetailView::Build build =
                                                        screens::QRDetailView::Build::Application)
    {
        // The lambdas capture the shared_ptr by value, so the record stays alive as long as any
        // copy of the callbacks exists.
        auto calls = this->calls;
        screens::QRDetailView::Callbacks callbacks{
            [calls](bool flag, const std::optional<QString> &name) { calls->toggles.emplace_back(flag, name); },
            [calls](const platform::URL &link, screens::QRDetailView::OpenURLCompletion done) {
                calls->opened.push_back(link.absoluteString());
                // The completion reads openAnswer when the callback runs, not when the view is
                // made, so a test can change the answer before flushing the clock.
                done(calls->openAnswer);
            },
            [calls](const QString &text) { calls->updates.push_back(text); },
        };
        auto view = std::make_unique<screens::QRDetailView>(
            isFavorite, callbacks,
            screens::QRDetailView::viewObjectFactory(QStringLiteral("6F1C2B0A-93D4-4E57-8A2B-1C0D9E8F7A61"),
                                                     std::move(title), url),
            &environment, build, &settings);
        return view;
    }

    // How many times one kind of feedback was played, read from the haptics recorder.
    int played(platform::Haptics::Feedback feedback) const { return haptics->count(feedback); }
    std::vector<QString> signalNames() const { return analytics->names(); }

    testing_support::Sandbox sandbox;
    std::shared_ptr<platform::AnalyticsRecorder> analytics = std::make_shared<platform::AnalyticsRecorder>();
    std::shared_ptr<platform::HapticsRecorder> haptics = std::make_shared<platform::HapticsRecorder>();
    std::shared_ptr<platform::MemoryPasteboard> pasteboard = std::make_shared<platform::MemoryPasteboard>();
    std::shared_ptr<platform::ShareRecorder> shares = std::make_shared<platform::ShareRecorder>();
    // Saved photos are written into a folder under the sandbox path.
    std::shared_ptr<platform::FolderPhotoLibrary> photos =
        std::make_shared<platform::FolderPhotoLibrary>(sandbox.path() + QStringLiteral("/Pictures/Vellumo"));
    std::shared_ptr<platform::InMemoryActivityCenter> activities =
        std::make_shared<platform::InMemoryActivityCenter>();
    std::shared_ptr<PresenterCalls> calls = std::make_shared<PresenterCalls>();
    // Declared after sandbox, whose path its constructor needs.
    PublicSettings settings;
    platform::Environment environment;

private:
    std::shared_ptr<platform::Analytics::Client> previousAnalytics;
    std::shared_ptr<platform::Haptics> previousHaptics;
    std::shared_ptr<platform::Pasteboard> previousPasteboard;
    std::shared_ptr<platform::ShareService> previousShares;
    std::shared_ptr<platform::PhotoLibrary> previousPhotos;
    std::shared_ptr<platform::ActivityCenter> previousActivities;
};

} // namespace detail_tests
