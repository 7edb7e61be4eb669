/*
 * Tests PublicSettings against the app group's defaults suite. They cover reading defaults without
 * writing, the key of each setting and its fallback when another type is stored, change signals
 * that wait until the sandbox clock runs pending work, and two defaults objects over one file
 * seeing each other's writes. They also check the shared instance, the store page address and
 * bindings from QML. Each test creates a Sandbox before the suite, so the suite's file lies in the
 * sandbox's app group.
 */
#include "records/settings/AppStoreURL.h"
#include "records/settings/PublicSettings.h"

#include "common/apps/WendricApp.h"
#include "platform/foundation/AppGroup.h"
#include "support/TestEnvironment.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace records;

namespace {

// Returns the suite named by the app group identifier; call it only after a Sandbox exists, since
// the suite's file path is checked to start with the sandbox's app group.
std::shared_ptr<platform::UserDefaults> groupSuite()
{
    return platform::UserDefaults::suite(QString::fromLatin1(platform::appGroupIdentifier));
}

} // namespace

TEST(PublicSettings, FreshSettingsReadTheirDefaultsAndWriteNothing)
{
    testing_support::Sandbox sandbox;
    auto suite = groupSuite();
    ASSERT_TRUE(suite);
    EXPECT_TRUE(suite->filePath().startsWith(sandbox.appGroup()));
    PublicSettings settings(suite);

    EXPECT_FALSE(settings.hideOnboarding());
    EXPECT_TRUE(settings.trimNonURLParts());
    EXPECT_FALSE(settings.lockHistory());
    EXPECT_FALSE(settings.moveButtonsToBottom());
    EXPECT_FALSE(settings.openAfterScanFromWidget());
    // Calling the getters stored nothing: unset keys read as defaults and leave the suite's
    // dictionary empty.
    EXPECT_TRUE(suite->dictionaryRepresentation().isEmpty());
}

TEST(PublicSettings, EachSettingLivesUnderItsKeyAndOtherTypesReadAsTheDefault)
{
    testing_support::Sandbox sandbox;
    auto suite = groupSuite();
    PublicSettings settings(suite);
    // One row per setting holds its key, its default and member pointers to its getter and setter,
    // so a single loop checks all five the same way.
    const struct {
        const char *key;
        bool defaultValue;
        bool (PublicSettings::*get)() const;
        void (PublicSettings::*set)(bool);
    } cases[] = {
        {"settings.hideOnboarding", false, &PublicSettings::hideOnboarding, &PublicSettings::setHideOnboarding},
        {"settings.trimNonURLParts", true, &PublicSettings::trimNonURLParts, &PublicSettings::setTrimNonURLParts},
        {"settings.lockHistory", false, &PublicSettings::lockHistory, &PublicSettings::setLockHistory},
        {"settings.moveButtonsToBottom", false, &PublicSettings::moveButtonsToBottom,
         &PublicSettings::setMoveButtonsToBottom},
        {"settings.openAfterScanFromWidget", false, &PublicSettings::openAfterScanFromWidget,
         &PublicSettings::setOpenAfterScanFromWidget},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        (settings.*c.set)(!c.defaultValue);
        // Writing the opposite of the default shows the value lands in the suite as a bool under
        // exactly this key.
        EXPECT_EQ(suite->object(key), QVariant(!c.defaultValue));
        EXPECT_EQ((settings.*c.get)(), !c.defaultValue);

        // A string under the key reads as the default, not converted: for example, "yes" in
        // trimNonURLParts reads true, and in lockHistory reads false.
        suite->set(QStringLiteral("yes"), key);
        EXPECT_EQ((settings.*c.get)(), c.defaultValue);
    }
}

TEST(PublicSettings, TheAnnouncementComesAfterTheValueIsStored)
{
    testing_support::Sandbox sandbox;
    PublicSettings settings(groupSuite());
    std::vector<bool> readWhenTold;
    QObject::connect(&settings, &PublicSettings::lockHistoryChanged,
                     [&] { readWhenTold.push_back(settings.lockHistory()); });
    QSignalSpy objectChanges(&settings, &PublicSettings::objectWillChange);
    QSignalSpy otherChanges(&settings, &PublicSettings::trimNonURLPartsChanged);

    // Setting the same value twice announces twice: readWhenTold ends as {true, true} and
    // objectWillChange fires two times, so equal writes are not skipped.
    settings.setLockHistory(true);
    settings.setLockHistory(true);
    EXPECT_TRUE(readWhenTold.empty()) << "announced on the main queue, not during the write";
    // Announcements are queued, so the handlers run only when the clock's pending work runs here.
    sandbox.clock().runPending();

    EXPECT_EQ(readWhenTold, (std::vector<bool>{true, true}));
    EXPECT_EQ(objectChanges.count(), 2);
    // Only the changed setting's own signal fires; other settings stay silent.
    EXPECT_EQ(otherChanges.count(), 0);
}

TEST(PublicSettings, AValueWrittenByOneProgramIsReadByTheOther)
{
    testing_support::Sandbox sandbox;
    const QString file = groupSuite()->filePath();
    // Each program has its own defaults object over the one file in the app group.
    PublicSettings application(std::make_shared<platform::UserDefaults>(file));
    PublicSettings sendlet(std::make_shared<platform::UserDefaults>(file));
    EXPECT_TRUE(sendlet.trimNonURLParts());

    application.setTrimNonURLParts(false);
    EXPECT_FALSE(sendlet.trimNonURLParts());
    sendlet.setHideOnboarding(true);
    EXPECT_TRUE(application.hideOnboarding());
    EXPECT_FALSE(application.trimNonURLParts());
}

TEST(PublicSettings, SharedIsOneInstanceAndTheStorePageIsAFixedSecureAddress)
{
    testing_support::Sandbox sandbox; // the first use opens the app group
    EXPECT_EQ(&PublicSettings::shared(), &PublicSettings::shared());
    EXPECT_EQ(appStoreURL().scheme(), QStringLiteral("https"));
    // The address must end in "/id" followed by exactly ten digits.
    EXPECT_TRUE(appStoreURL().absoluteString().contains(QRegularExpression(QStringLiteral("/id\\d{10}$"))));
    // The app list's entry for this product opens the same page.
    EXPECT_EQ(appStoreURL(), WendricCommon::WendricApp(WendricCommon::WendricApp::vellumo).link());
}

TEST(PublicSettings, QmlReadsBindsAndWritesTheSettings)
{
    testing_support::Sandbox sandbox;
    auto suite = groupSuite();
    PublicSettings settings(suite);
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("settings"), &settings);
    QQmlComponent component(&engine);
    // The component binds locked to lockHistory and writes hideOnboarding from a QML function, so
    // it exercises both reading and writing through the context property.
    component.setData("import QtQml\n"
                      "QtObject {\n"
                      "    property bool locked: settings.lockHistory\n"
                      "    function showOnboardingAgain() { settings.hideOnboarding = false }\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    EXPECT_FALSE(view->property("locked").toBool());

    settings.setLockHistory(true);
    // The binding picks up true only after the queued change signal is delivered.
    sandbox.clock().runPending();
    EXPECT_TRUE(view->property("locked").toBool());

    settings.setHideOnboarding(true);
    // Assigning the property from QML goes through the setter, so the suite holds false again
    // after it had been set true.
    QMetaObject::invokeMethod(view.get(), "showOnboardingAgain");
    EXPECT_EQ(suite->object(QStringLiteral("settings.hideOnboarding")), QVariant(false));
}
