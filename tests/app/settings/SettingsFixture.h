/*
 * Sets up each settings test with a sandbox and a settings object on its own plist. It puts
 * recorders in place of analytics, link opening, authentication, pasteboard, haptics and sharing.
 * Each setter returns the service it replaced, and the destructor reinstalls those in reverse
 * order. The environment's dismiss action counts dismissals, and makeView builds the settings
 * sheet on these pieces. Tests read back what the sheet did through sent(), openedLinks() and the
 * recorders.
 */
#pragma once

#include "support/TestEnvironment.h"

#include "app/settings/SettingsView.h"
#include "platform/services/Analytics.h"
#include "platform/services/URLOpener.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/auth/LocalAuthentication.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Haptics.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ShareLink.h"
#include "records/DataModel.h"
#include "records/settings/PublicSettings.h"
#include "screens/auth/AuthenticationManager.h"

#include <QDir>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace records;

namespace settings_tests {

// A sandbox with its own store and settings, and every service the settings sheet talks to replaced by a recorder.
class SettingsFixture : public ::testing::Test {
protected:
    // sandbox is declared before settings, so its path is ready when the plist is named. The
    // recorders come from member initialisers, so they exist before this body swaps them in.
    SettingsFixture()
        : settings(std::make_shared<platform::UserDefaults>(sandbox.path() + QStringLiteral("/group-settings.plist")))
    {
        QDir().mkpath(sandbox.appGroup());
        // The shared store is reset at both ends of each test.
        DataModel::resetShared();
        previousAnalytics = platform::Analytics::setClient(analytics);
        previousOpener = platform::URLOpener::setShared(opener);
        previousAuthenticator = platform::Authenticator::setShared(authenticator);
        previousPasteboard = platform::Pasteboard::setGeneral(pasteboard);
        previousHaptics = platform::Haptics::setShared(haptics);
        previousShares = platform::ShareService::setShared(shares);
        environment.setDismissAction([this] { ++dismissals; });
    }

    ~SettingsFixture() override
    {
        platform::ShareService::setShared(previousShares);
        platform::Haptics::setShared(previousHaptics);
        platform::Pasteboard::setGeneral(previousPasteboard);
        platform::Authenticator::setShared(previousAuthenticator);
        platform::URLOpener::setShared(previousOpener);
        platform::Analytics::setClient(previousAnalytics);
        DataModel::resetShared();
    }

    // Each call builds a new sheet over the same settings object, so a second view reads what the
    // first one wrote.
    std::unique_ptr<app::SettingsView> makeView()
    {
        return std::make_unique<app::SettingsView>(authentication, &environment, &settings);
    }

    // The signals sent, as name and number.
    std::vector<std::pair<QString, std::optional<double>>> sent() const
    {
        // Each recorded signal is flattened to its name and optional number, so a test can compare
        // the whole ordered sequence with one vector literal; a signal without a number gives
        // nullopt.
        std::vector<std::pair<QString, std::optional<double>>> result;
        for (const auto &signal : analytics->sent)
            result.emplace_back(signal.name, signal.floatValue);
        return result;
    }

    std::vector<QString> openedLinks() const
    {
        std::vector<QString> links;
        // Each opened URL becomes its absolute string, in the order it was opened.
        for (const auto &url : opener->opened)
            links.push_back(url.absoluteString());
        return links;
    }

    testing_support::Sandbox sandbox;
    std::shared_ptr<platform::AnalyticsRecorder> analytics = std::make_shared<platform::AnalyticsRecorder>();
    std::shared_ptr<platform::URLOpenerRecorder> opener = std::make_shared<platform::URLOpenerRecorder>();
    std::shared_ptr<platform::ScriptedAuthenticator> authenticator = std::make_shared<platform::ScriptedAuthenticator>();
    std::shared_ptr<platform::MemoryPasteboard> pasteboard = std::make_shared<platform::MemoryPasteboard>();
    std::shared_ptr<platform::HapticsRecorder> haptics = std::make_shared<platform::HapticsRecorder>();
    std::shared_ptr<platform::ShareRecorder> shares = std::make_shared<platform::ShareRecorder>();
    PublicSettings settings;
    platform::Environment environment;
    screens::AuthenticationManager authentication;
    // Counts the calls of the environment's dismiss action.
    int dismissals = 0;

private:
    std::shared_ptr<platform::Analytics::Client> previousAnalytics;
    std::shared_ptr<platform::URLOpener> previousOpener;
    std::shared_ptr<platform::Authenticator> previousAuthenticator;
    std::shared_ptr<platform::Pasteboard> previousPasteboard;
    std::shared_ptr<platform::Haptics> previousHaptics;
    std::shared_ptr<platform::ShareService> previousShares;
};

} // namespace settings_tests
