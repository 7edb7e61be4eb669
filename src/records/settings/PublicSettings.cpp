/*
 * Opens the shared user-defaults suite once per process, falling back to this program's own store,
 * and builds the single PublicSettings over it. Each setter goes through write(), which stores the
 * value in its ObservableUserDefault. It also hands over a callback that emits the property's
 * signal and then objectWillChange.
 */
#include "PublicSettings.h"

#include "platform/foundation/AppGroup.h"
#include "platform/foundation/Console.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace records {

std::shared_ptr<platform::UserDefaults> appGroupDefaults()
{
    static const std::shared_ptr<platform::UserDefaults> defaults = [] {
        // A null result sends control to the fallback below.
        if (auto suite = platform::UserDefaults::suite(QString::fromLatin1(platform::appGroupIdentifier)))
            return suite;
        // Without the shared container the settings still work, only for this program alone.
        platform::print(QStringLiteral("The app group settings could not be opened; using this program's own."));
        // A new UserDefaults object over the standard store's file, not the standard instance
        // itself.
        return std::make_shared<platform::UserDefaults>(platform::UserDefaults::standard().filePath());
    }();
    return defaults;
}

PublicSettings &PublicSettings::shared()
{
    // The lambda runs once, and C++ makes the static's initialisation thread-safe; the object is
    // never deleted, so it lives for the whole process.
    static PublicSettings *const instance = [] {
        auto *settings = new PublicSettings(appGroupDefaults());
        // Handed to QML, it must stay ours: the engine would otherwise collect an object it got without a parent.
        QQmlEngine::setObjectOwnership(settings, QQmlEngine::CppOwnership);
        // Its signals belong to the screens' thread, whichever thread asked first.
        if (QCoreApplication *app = QCoreApplication::instance())
            settings->moveToThread(app->thread());
        return settings;
    }();
    return *instance;
}

// All five settings share one defaults object; trimNonURLParts defaults to true and the other four
// to false.
PublicSettings::PublicSettings(std::shared_ptr<platform::UserDefaults> defaults, QObject *parent)
    : QObject(parent)
    , m_hideOnboarding(false, QStringLiteral("settings.hideOnboarding"), defaults)
    , m_trimNonURLParts(true, QStringLiteral("settings.trimNonURLParts"), defaults)
    , m_lockHistory(false, QStringLiteral("settings.lockHistory"), defaults)
    , m_moveButtonsToBottom(false, QStringLiteral("settings.moveButtonsToBottom"), defaults)
    , m_openAfterScanFromWidget(false, QStringLiteral("settings.openAfterScanFromWidget"), defaults)
{
}

void PublicSettings::write(WendricCommon::ObservableUserDefault<bool> &setting, bool value,
                           void (PublicSettings::*changed)())
{
    // The member-function pointer lets one helper serve all five setters. The callback captures
    // this and that pointer, so it reaches the right signal whenever set() calls it.
    setting.set(this, value, [this, changed] {
        (this->*changed)();
        emit objectWillChange();
    });
}

void PublicSettings::setHideOnboarding(bool value)
{
    write(m_hideOnboarding, value, &PublicSettings::hideOnboardingChanged);
}

void PublicSettings::setTrimNonURLParts(bool value)
{
    write(m_trimNonURLParts, value, &PublicSettings::trimNonURLPartsChanged);
}

void PublicSettings::setLockHistory(bool value)
{
    write(m_lockHistory, value, &PublicSettings::lockHistoryChanged);
}

void PublicSettings::setMoveButtonsToBottom(bool value)
{
    write(m_moveButtonsToBottom, value, &PublicSettings::moveButtonsToBottomChanged);
}

void PublicSettings::setOpenAfterScanFromWidget(bool value)
{
    write(m_openAfterScanFromWidget, value, &PublicSettings::openAfterScanFromWidgetChanged);
}

} // namespace records
