#pragma once

#include "AcknowledgmentsView.h"
#include "BillboardView.h"

#include "common/ui/MFMailComposeViewControllerWrapper.h"
#include "common/ui/ShareTheAppSheet.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/AppStorage.h"
#include "platform/ui/Environment.h"
#include "platform/ui/ListProperty.h"
#include "platform/ui/PresentationOptions.h"
#include "records/settings/PublicSettings.h"
#include "screens/components/ActionResultView.h"
#include "screens/components/AddRoundedBackground.h"
#include "screens/components/GradientBackgroundView.h"
#include "screens/components/RoundedButtonStyle.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace screens {
class AuthenticationManager;
}

namespace app {

// The settings sheet: the three switches of the shared settings (the history lock asks for the owner's
// authentication before it goes off), the CSV export, the way back into the onboarding, the about section, the
// maker's other applications and the version footer.
class SettingsView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(records::PublicSettings *settings READ settings CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)
    Q_PROPERTY(bool isPresentingShareTheAppSheet READ isPresentingShareTheAppSheet
                   WRITE setIsPresentingShareTheAppSheet NOTIFY isPresentingShareTheAppSheetChanged)
    Q_PROPERTY(bool isPresentingAcknowledgments READ isPresentingAcknowledgments
                   WRITE setIsPresentingAcknowledgments NOTIFY isPresentingAcknowledgmentsChanged)
    Q_PROPERTY(bool localAuthenticationSwitch READ localAuthenticationSwitch WRITE setLocalAuthenticationSwitch
                   NOTIFY localAuthenticationSwitchChanged)
    Q_PROPERTY(bool lockSwitchEnabled READ lockSwitchEnabled NOTIFY lockSwitchEnabledChanged)
    Q_PROPERTY(QString lockSwitchTitle READ lockSwitchTitle NOTIFY lockSwitchTitleChanged)
    Q_PROPERTY(bool showsOnboardingRow READ showsOnboardingRow NOTIFY showsOnboardingRowChanged)
    Q_PROPERTY(QString makerName READ makerName CONSTANT)
    Q_PROPERTY(QImage makerLogo READ makerLogo CONSTANT)
    Q_PROPERTY(QString displayNameLine READ displayNameLine NOTIFY footerChanged)
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY footerChanged)
    Q_PROPERTY(platform::PresentationOptions *presentation READ presentation CONSTANT)
    Q_PROPERTY(screens::GradientBackgroundView *background READ background CONSTANT)
    Q_PROPERTY(screens::GradientBackgroundView *shareSheetBackground READ shareSheetBackground CONSTANT)
    Q_PROPERTY(WendricCommon::ShareTheAppSheet *shareTheAppSheet READ shareTheAppSheet CONSTANT)
    Q_PROPERTY(app::AcknowledgmentsView *acknowledgments READ acknowledgments CONSTANT)
    Q_PROPERTY(app::BillboardView *billboard READ billboard CONSTANT)
    // The looks of the switch rows and of the button rows, top to bottom.
    Q_PROPERTY(QQmlListProperty<screens::AddRoundedBackground> switchBackgrounds READ switchBackgroundsForQml CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *exportRow READ exportRow CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *onboardingRow READ onboardingRow CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *shareRow READ shareRow CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *feedbackRow READ feedbackRow CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *acknowledgmentsRow READ acknowledgmentsRow CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *makerRow READ makerRow CONSTANT)
    // A link of the settings (the maker's page, an application's or the program's store page, a credited project's
    // page) that no application could open: the toast says so over the settings and their sheets.
    Q_PROPERTY(bool isPresentedOpenFailedAlert READ isPresentedOpenFailedAlert WRITE setIsPresentedOpenFailedAlert
                   NOTIFY isPresentedOpenFailedAlertChanged)
    Q_PROPERTY(screens::ActionResultView *openFailedToast READ openFailedToast CONSTANT)

public:
    struct FooterLines {
        QString displayName;
        QString version;
    };

    // The main screen hands in the one shared authentication and the environment of the sheet (whose dismiss
    // closes it). Without settings, the program's shared ones are used.
    SettingsView(screens::AuthenticationManager &authentication, platform::Environment *environment,
                 records::PublicSettings *settings = nullptr, QObject *parent = nullptr);
    ~SettingsView() override;

    // The footer of a bundle: its display name ("Vellumo" when it has none) and "v<version>(build <build>)".
    static FooterLines versionText(const platform::Bundle &bundle);

    records::PublicSettings *settings() const { return m_settings; }
    platform::Environment *environment() const { return m_environment; }
    bool isPresentingShareTheAppSheet() const { return m_isPresentingShareTheAppSheet; }
    void setIsPresentingShareTheAppSheet(bool presenting);
    bool isPresentingAcknowledgments() const { return m_isPresentingAcknowledgments; }
    void setIsPresentingAcknowledgments(bool presenting);
    bool localAuthenticationSwitch() const { return m_localAuthenticationSwitch; }
    // Each change runs onLockSwitchChange.
    void setLocalAuthenticationSwitch(bool on);
    bool lockSwitchEnabled() const { return m_lockSwitchEnabled; }
    QString lockSwitchTitle() const;
    bool showsOnboardingRow() const;
    QString makerName() const { return QStringLiteral("Pallomar"); }
    QImage makerLogo() const;
    QString displayNameLine() const { return versionText(platform::Bundle::main()).displayName; }
    QString versionLine() const { return versionText(platform::Bundle::main()).version; }
    platform::PresentationOptions *presentation() const { return m_presentation; }
    screens::GradientBackgroundView *background() const { return m_background; }
    screens::GradientBackgroundView *shareSheetBackground() const { return m_shareSheetBackground; }
    WendricCommon::ShareTheAppSheet *shareTheAppSheet() const { return m_shareTheAppSheet; }
    AcknowledgmentsView *acknowledgments() const { return m_acknowledgments; }
    BillboardView *billboard() const { return m_billboard; }
    QList<screens::AddRoundedBackground *> switchBackgrounds() const { return m_switchBackgrounds; }
    QQmlListProperty<screens::AddRoundedBackground> switchBackgroundsForQml() const
    {
        return platform::readOnlyListProperty(this, m_switchBackgrounds);
    }
    screens::RoundedButtonStyle *exportRow() const { return m_rows[0]; }
    screens::RoundedButtonStyle *onboardingRow() const { return m_rows[1]; }
    screens::RoundedButtonStyle *shareRow() const { return m_rows[2]; }
    screens::RoundedButtonStyle *feedbackRow() const { return m_rows[3]; }
    screens::RoundedButtonStyle *acknowledgmentsRow() const { return m_rows[4]; }
    screens::RoundedButtonStyle *makerRow() const { return m_rows[5]; }
    bool isPresentedOpenFailedAlert() const { return m_isPresentedOpenFailedAlert; }
    void setIsPresentedOpenFailedAlert(bool presented);
    screens::ActionResultView *openFailedToast() const { return m_openFailedToast; }

    Q_INVOKABLE QString localized(const QString &key) const;

    // The sheet is drawn: the lock switch takes the setting, and whether it can move is asked again.
    Q_INVOKABLE void appear();
    void onLockSwitchChange();
    // Hands the CSV file of the store to the share sheet; nothing when no file could be made.
    Q_INVOKABLE void exportCSV();
    Q_INVOKABLE void showOnboardingAgain();
    Q_INVOKABLE void shareThisApp();
    Q_INVOKABLE void sendFeedback();
    Q_INVOKABLE void showAcknowledgments();
    Q_INVOKABLE void openMakerWebsite();

signals:
    void isPresentingShareTheAppSheetChanged();
    void isPresentingAcknowledgmentsChanged();
    void localAuthenticationSwitchChanged();
    void lockSwitchEnabledChanged();
    void lockSwitchTitleChanged();
    void showsOnboardingRowChanged();
    void footerChanged();
    void isPresentedOpenFailedAlertChanged();

private:
    screens::AuthenticationManager &m_authentication;
    QPointer<platform::Environment> m_environment;
    QPointer<records::PublicSettings> m_settings;
    bool m_isPresentingShareTheAppSheet = false;
    bool m_isPresentingAcknowledgments = false;
    bool m_localAuthenticationSwitch = false;
    bool m_lockSwitchEnabled = false;
    bool m_moveButtonsToBottom = false;
    WendricCommon::MFMailComposeViewControllerWrapper *m_mailController;
    platform::AppStorageBool *m_showNew;
    platform::PresentationOptions *m_presentation;
    screens::GradientBackgroundView *m_background;
    screens::GradientBackgroundView *m_shareSheetBackground;
    WendricCommon::ShareTheAppSheet *m_shareTheAppSheet;
    AcknowledgmentsView *m_acknowledgments;
    BillboardView *m_billboard;
    QList<screens::AddRoundedBackground *> m_switchBackgrounds;
    screens::RoundedButtonStyle *m_rows[6] = {};
    bool m_isPresentedOpenFailedAlert = false;
    screens::ActionResultView *m_openFailedToast = nullptr;
};

} // namespace app
