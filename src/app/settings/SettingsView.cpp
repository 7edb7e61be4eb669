/*
 * Backs the settings sheet: it owns the sheet's child objects, keeps presentation flags for QML,
 * and turns row taps into settings changes, sheets and analytics events. Settings changes arrive
 * through PublicSettings signals, and the history lock goes through the shared
 * AuthenticationManager before it can be turned off. appear() is meant to run each time the sheet
 * is drawn, because it resynchronizes the lock switch with the stored setting and makes QML reread
 * the title and footer. Every failure reported to the shared open-failure notice shows this view's
 * toast and plays an error haptic.
 */
#include "SettingsView.h"

#include "app/tips/ImageResource.h"
#include "common/MakerInfo.h"
#include "common/ui/SheetCloseIndicator.h"
#include "common/ui/UIViewControllerWrapper.h"
#include "platform/foundation/AssignProperty.h"
#include "platform/services/Analytics.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/services/OpenFailureNotice.h"
#include "platform/services/URLOpener.h"
#include "platform/auth/LocalAuthentication.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/Haptics.h"
#include "platform/ui/Localization.h"
#include "records/DataModel.h"
#include "records/settings/AppStoreURL.h"
#include "records/settings/PublicSettings.h"
#include "screens/auth/AuthenticationManager.h"

namespace app {

using records::DataModel;
using records::PublicSettings;
using records::appStoreURL;

namespace {

// Events carry no parameters; the value holds a switch's new state as 1.0 or 0.0.
void send(const char *name, std::optional<double> value = std::nullopt)
{
    platform::Analytics::signal(QString::fromLatin1(name), {}, value);
}

} // namespace

// A null settings pointer falls back to the shared settings. The billboard's badge flag is stored
// under its own key and starts out true.
SettingsView::SettingsView(screens::AuthenticationManager &authentication, platform::Environment *environment,
                           PublicSettings *settings, QObject *parent)
    : QObject(parent)
    , m_authentication(authentication)
    , m_environment(environment)
    , m_settings(settings ? settings : &PublicSettings::shared())
    , m_mailController(new WendricCommon::MFMailComposeViewControllerWrapper(this))
    , m_showNew(new platform::AppStorageBool(true, QStringLiteral("BillboardView.showNew"), this))
    , m_presentation(new platform::PresentationOptions(this))
    , m_background(new screens::GradientBackgroundView(environment, false, this))
    , m_shareSheetBackground(new screens::GradientBackgroundView(environment, true, this))
    , m_acknowledgments(new AcknowledgmentsView(environment, this))
    , m_billboard(new BillboardView(m_showNew->binding(), environment, this))
{
    WendricCommon::addCloseIndicator(*m_presentation, environment);
    // The share sheet reads and writes isPresentingShareTheAppSheet through this binding, so
    // closing the sheet from QML clears the flag here.
    m_shareTheAppSheet = WendricCommon::shareTheAppSheet(
        appStoreURL(), ImageResource::shareIcon(),
        platform::Binding<bool>::property(this, &SettingsView::isPresentingShareTheAppSheet,
                                          &SettingsView::setIsPresentingShareTheAppSheet,
                                          &SettingsView::isPresentingShareTheAppSheetChanged),
        m_shareSheetBackground, environment, this);
    for (int i = 0; i < 3; ++i)
        m_switchBackgrounds << new screens::AddRoundedBackground(environment, 12, false, this);
    // Six button styles, in the order that exportRow through makerRow read them.
    for (auto *&row : m_rows)
        row = new screens::RoundedButtonStyle(environment, this);
    m_openFailedToast = new screens::ActionResultView(
        platform::Binding<bool>::property(this, &SettingsView::isPresentedOpenFailedAlert,
                                          &SettingsView::setIsPresentedOpenFailedAlert,
                                          &SettingsView::isPresentedOpenFailedAlertChanged),
        QStringLiteral("questionmark.diamond.fill"), QStringLiteral("No application could open it"), environment,
        this);
    connect(&platform::OpenFailureNotice::shared(), &platform::OpenFailureNotice::failed, this, [this] {
        setIsPresentedOpenFailedAlert(true);
        platform::Haptics::shared().play(platform::Haptics::Feedback::Error);
    });

    // The cached value lets the handler below send an event only on a real change; a repeated
    // signal carrying the same value sends nothing.
    m_moveButtonsToBottom = m_settings->moveButtonsToBottom();
    connect(m_settings, &PublicSettings::moveButtonsToBottomChanged, this, [this] {
        const bool now = m_settings->moveButtonsToBottom();
        if (now == m_moveButtonsToBottom)
            return;
        m_moveButtonsToBottom = now;
        send("Settings.moveButtonsToBottom", now ? 1.0 : 0.0);
    });
    // showsOnboardingRow reads hideOnboarding, so that setting's change signal is relayed
    // unchanged.
    connect(m_settings, &PublicSettings::hideOnboardingChanged, this, &SettingsView::showsOnboardingRowChanged);
}

SettingsView::~SettingsView() = default;

// For version 2.1 and build 40 the version line is v2.1(build 40). The display name is localized
// from the InfoPlist table only when the info dictionary holds it as a string; otherwise the
// default name stays.
SettingsView::FooterLines SettingsView::versionText(const platform::Bundle &bundle)
{
    const QString version = bundle.appVersion();
    const QString build = bundle.appBuild();
    const auto info = bundle.infoDictionary();
    const QVariant name = info ? info->value(QStringLiteral("CFBundleDisplayName")) : QVariant();
    QString displayName = QStringLiteral("Vellumo");
    if (name.typeId() == QMetaType::QString)
        displayName = platform::localizedString(bundle, name.toString(), {}, QStringLiteral("InfoPlist"));
    return {displayName, QStringLiteral("v") + version + QStringLiteral("(build ") + build + QLatin1Char(')')};
}

void SettingsView::setIsPresentingShareTheAppSheet(bool presenting)
{
    platform::assignProperty(m_isPresentingShareTheAppSheet, presenting, this,
                             &SettingsView::isPresentingShareTheAppSheetChanged);
}

void SettingsView::setIsPresentingAcknowledgments(bool presenting)
{
    platform::assignProperty(m_isPresentingAcknowledgments, presenting, this,
                             &SettingsView::isPresentingAcknowledgmentsChanged);
}

void SettingsView::setLocalAuthenticationSwitch(bool on)
{
    // Setting the value the switch already has does nothing, so onLockSwitchChange runs only on a
    // change.
    if (!platform::assignProperty(m_localAuthenticationSwitch, on, this,
                                  &SettingsView::localAuthenticationSwitchChanged))
        return;
    onLockSwitchChange();
}

void SettingsView::onLockSwitchChange()
{
    if (m_localAuthenticationSwitch) {
        // Locking needs no authentication.
        m_settings->setLockHistory(true);
        send("Settings.lockHistory", 1.0);
        return;
    }
    // The callback may arrive after the view is gone; the QPointer makes it do nothing in that
    // case.
    QPointer<SettingsView> self(this);
    m_authentication.authenticate([self](bool authenticated) {
        if (!self)
            return;
        if (authenticated) {
            self->m_settings->setLockHistory(false);
            send("Settings.lockHistory", 0.0);
        } else {
            // A failed or refused authentication turns the switch back on, which runs
            // onLockSwitchChange again and stores the lock as on.
            self->setLocalAuthenticationSwitch(true);
        }
    });
}

QString SettingsView::lockSwitchTitle() const
{
    // The title is chosen from the biometry type on every read; any type other than FaceID gets
    // the second title.
    const bool faceID = platform::LAContext().biometryType() == platform::LABiometryType::FaceID;
    return localized(faceID ? QStringLiteral("Lock history with Face ID") : QStringLiteral("Lock history with Touch ID"));
}

bool SettingsView::showsOnboardingRow() const
{
    return m_settings->hideOnboarding();
}

QImage SettingsView::makerLogo() const
{
    return ImageResource::makerLogo();
}

QString SettingsView::localized(const QString &key) const
{
    return platform::localizedString(key);
}

void SettingsView::appear()
{
    const bool enabled = m_authentication.canAuthenticate();
    platform::assignProperty(m_lockSwitchEnabled, enabled, this, &SettingsView::lockSwitchEnabledChanged);
    // The title and footer are computed when read, so these signals make QML read them again.
    emit lockSwitchTitleChanged();
    emit footerChanged();
    // If the stored lock differs from the switch, this runs onLockSwitchChange the way a user flip
    // would. A stored true reapplies the lock, and a stored false while the switch is on asks for
    // authentication.
    setLocalAuthenticationSwitch(m_settings->lockHistory());
}

void SettingsView::exportCSV()
{
    const std::optional<platform::URL> file = DataModel::shared().makeCSVFile();
    if (!file)
        return;
    WendricCommon::UIViewControllerWrapper::present(new platform::UIActivityViewController(*file));
    // The event is sent only after the share sheet has been presented.
    send("Settings.exportCSV");
}

void SettingsView::setIsPresentedOpenFailedAlert(bool presented)
{
    platform::assignProperty(m_isPresentedOpenFailedAlert, presented, this,
                             &SettingsView::isPresentedOpenFailedAlertChanged);
}

void SettingsView::showOnboardingAgain()
{
    m_settings->setHideOnboarding(false);
    send("Settings.showOnboardingAgain");
    // The environment is held by a QPointer. If it is gone, the setting still changes but no sheet
    // is dismissed.
    if (m_environment)
        m_environment->dismiss();
}

void SettingsView::shareThisApp()
{
    setIsPresentingShareTheAppSheet(true);
    send("Settings.shareThisApp");
}

void SettingsView::sendFeedback()
{
    m_mailController->show();
}

void SettingsView::showAcknowledgments()
{
    setIsPresentingAcknowledgments(true);
}

void SettingsView::openMakerWebsite()
{
    platform::URLOpener::shared().open(WendricCommon::makerWebsite(), platform::OpenFailureNotice::reporting());
}

} // namespace app
