/*
 * Builds the main screen's model. The constructor makes the toasts, two store queries whose counts
 * drive bothEmpty, the import bar and both lists, and wires settings changes to layout animation
 * and the tips. Toasts and child views bind to ContentView's own properties, so a child writing
 * through its binding changes ContentView and emits its signal. The settings sheet and the tips
 * are made on demand and released with deleteLater. openURL offers each URL to the import bar and
 * both lists, refreshes the lists once for show-item URLs, and otherwise explains why nothing
 * handled it.
 */
#include "ContentView.h"

#include "platform/foundation/AssignProperty.h"
#include "platform/text/RouteURL.h"
#include "routes/Routes.h"
#include "platform/runtime/MainQueue.h"
#include "platform/store/ModelContext.h"
#include "platform/store/Query.h"
#include "records/DataModel.h"

#include <QLocale>

namespace app {

using records::DataModel;
using records::Favorite;
using records::History;
using records::PublicSettings;
namespace {
template <typename T>
using Property = platform::Binding<T>;

// Why no handler carried the URL out, for its sender. A locked history is named without telling whether it holds the
// id.
QString whyNotOpened(const platform::URL &url, bool historyLocked)
{
    // Only URLs with a host are read as routes; anything else, like a route with another host, is
    // reported as having no route.
    const std::optional<platform::RouteURL> route =
        url.hasHost() ? platform::RouteURL::read(url) : std::optional<platform::RouteURL>();
    if (!route || route->host() != routes::showItemWithHost)
        return QStringLiteral("no route for ") + url.absoluteString();
    // When a URL carries both an id and a title, the id decides the message.
    if (const auto id = route->firstValue(routes::idItem)) {
        return historyLocked ? QStringLiteral("no favourite has the id %1, and the history is locked").arg(*id)
                             : QStringLiteral("no entry has the id %1").arg(*id);
    }
    if (const auto title = route->firstValue(routes::titleItem))
        return QStringLiteral("no favourite has the title %1").arg(*title);
    return QStringLiteral("no id or title in ") + url.absoluteString();
}

QString tooLongText()
{
    // The limit is formatted with English grouping whatever the system locale, so a limit of 4000
    // reads "4,000".
    return QStringLiteral("Too long to paste: a code's text has at most %1 characters")
        .arg(QLocale(QLocale::English).toString(DataModel::maximumTextLength));
}
} // namespace

ContentView::ContentView(platform::Environment *environment, PublicSettings *settings,
                         platform::store::ModelContext *context,
                         std::shared_ptr<screens::AuthenticationManager> authentication, QObject *parent)
    : QObject(parent)
    , m_environment(environment)
    , m_settings(settings ? settings : &PublicSettings::shared())
    , m_background(new screens::GradientBackgroundView(environment, false, this))
    , m_authentication(authentication ? std::move(authentication) : std::make_shared<screens::AuthenticationManager>())
    , m_topButtons(nullptr)
    , m_noNewContentToast(new screens::ActionResultView(
          Property<bool>::property(this, &ContentView::isPresentedNoNewContentAlert,
                                   &ContentView::setIsPresentedNoNewContentAlert,
                                   &ContentView::isPresentedNoNewContentAlertChanged),
          QStringLiteral("tray.fill"), QStringLiteral("No new content"), environment, this))
    , m_noCodeInImageToast(new screens::ActionResultView(
          Property<bool>::property(this, &ContentView::isPresentedNoCodeInImageAlert,
                                   &ContentView::setIsPresentedNoCodeInImageAlert,
                                   &ContentView::isPresentedNoCodeInImageAlertChanged),
          QStringLiteral("questionmark.diamond.fill"), QStringLiteral("No QR code detected"), environment, this))
    , m_tooLongToast(new screens::ActionResultView(
          Property<bool>::property(this, &ContentView::isPresentedTooLongAlert,
                                   &ContentView::setIsPresentedTooLongAlert,
                                   &ContentView::isPresentedTooLongAlertChanged),
          QStringLiteral("exclamationmark.triangle.fill"), tooLongText(), environment, this))
    , m_notSavedToast(new screens::ActionResultView(
          Property<bool>::property(this, &ContentView::isPresentedNotSavedAlert,
                                   &ContentView::setIsPresentedNotSavedAlert,
                                   &ContentView::isPresentedNotSavedAlertChanged),
          QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("Not saved"), environment, this))
{
    // Every query and list below reads through this one context.
    if (!context)
        context = DataModel::shared().modelContainer().mainContext();
    using platform::store::SortDescriptor;
    using platform::store::SortOrder;
    // These two queries only feed bothEmpty; the lists make their own queries on the same context.
    m_favorites = platform::store::Query::make<Favorite>(
        context, {SortDescriptor{QStringLiteral("orderIndex"), SortOrder::reverse}}, this);
    m_histories = platform::store::Query::make<History>(
        context, {SortDescriptor{QStringLiteral("date"), SortOrder::reverse}}, this);
    connect(m_favorites, &platform::store::Query::countChanged, this, &ContentView::updateBothEmpty);
    connect(m_histories, &platform::store::Query::countChanged, this, &ContentView::updateBothEmpty);
    // Assigned directly, not through updateBothEmpty, so construction emits no change.
    m_bothEmpty = bothEmpty();

    // The import bar raises the no-new-content and no-code toasts through these callbacks. It gets
    // the highlight's value at construction, and later changes reach it through the connection
    // below.
    m_topButtons = new TopButtonsView(
        newQRCodeBinding(), [this] { setIsPresentedNoNewContentAlert(true); },
        [this] { setIsPresentedNoCodeInImageAlert(true); }, m_toolbarHighlighted, environment, this);
    connect(m_topButtons, &TopButtonsView::pastedTextTooLong, this, [this] { setIsPresentedTooLongAlert(true); });
    m_favoriteList = new screens::FavoriteListView(
        context, screens::FavoriteListView::makeFavoritesQuery(context, this),
        screens::FavoriteListView::makeHistoriesQuery(context, this),
        Property<bool>::property(this, &ContentView::scrollDisabled, &ContentView::setScrollDisabled,
                                 &ContentView::scrollDisabledChanged),
        [this] { setIsPresentingSettings(true); }, environment, this);
    // The import bar and the history list each get a binding to newQRCode, so each sees what the
    // other writes.
    m_historyList = new screens::HistoryListView(newQRCodeBinding(), m_authentication, environment, m_settings, this);
    connect(m_historyList, &screens::HistoryListView::notSavedOffScreen, this,
            [this] { setIsPresentedNotSavedAlert(true); });
    connect(m_favoriteList, &screens::FavoriteListView::notSavedOffScreen, this,
            [this] { setIsPresentedNotSavedAlert(true); });
    connect(this, &ContentView::toolbarHighlightedChanged, m_topButtons,
            [this] { m_topButtons->setHighlight(m_toolbarHighlighted); });

    // Any of these changes animates the layout; the two settings are also forwarded as
    // ContentView's own change signals, and hiding or showing the onboarding updates the tips.
    connect(this, &ContentView::bothEmptyChanged, this, &ContentView::animateLayout);
    connect(m_settings, &PublicSettings::moveButtonsToBottomChanged, this, &ContentView::animateLayout);
    connect(m_settings, &PublicSettings::hideOnboardingChanged, this, &ContentView::animateLayout);
    connect(m_settings, &PublicSettings::moveButtonsToBottomChanged, this, &ContentView::moveButtonsToBottomChanged);
    connect(m_settings, &PublicSettings::hideOnboardingChanged, this, &ContentView::hideOnboardingChanged);
    connect(m_settings, &PublicSettings::hideOnboardingChanged, this, &ContentView::updateTips);
    // Makes the tips at start unless onboarding is hidden.
    updateTips();
    // Without an environment, columnMaximumWidth never changes after construction.
    if (environment)
        connect(environment, &platform::Environment::horizontalSizeClassChanged, this,
                &ContentView::columnMaximumWidthChanged);
}

ContentView::~ContentView() = default;

platform::Binding<History *> ContentView::newQRCodeBinding()
{
    // A binding built by hand: reads and writes go through ContentView, and the third function
    // lets a receiver hear newQRCodeChanged.
    return Property<History *>(
        [this] { return newQRCode(); }, [this](History *const &history) { setNewQRCode(history); },
        [this](QObject *receiver, std::function<void()> onChange) {
            return connect(this, &ContentView::newQRCodeChanged, receiver, [onChange] { onChange(); });
        });
}

void ContentView::setNewQRCode(History *history)
{
    // Emits on every call, whatever the previous value.
    m_newQRCode = history;
    emit newQRCodeChanged();
}

void ContentView::setIsPresentingSettings(bool presenting)
{
    // Ignored when unchanged, so an open sheet never gets a second view.
    if (m_isPresentingSettings == presenting)
        return;
    m_isPresentingSettings = presenting;
    if (presenting) {
        // The dismiss callback can outlive this object; through the QPointer it does nothing after
        // destruction.
        QPointer<ContentView> self(this);
        // The sheet's environment reports the sheet's dismissal by setting isPresentingSettings to
        // false; without a parent environment the view gets none.
        auto *sheetEnvironment = m_environment ? m_environment->makePresentationChild(
                                                     [self] {
                                                         if (self)
                                                             self->setIsPresentingSettings(false);
                                                     },
                                                     this)
                                               : nullptr;
        m_settingsView = new SettingsView(*m_authentication, sheetEnvironment, m_settings, this);
        // Reparented to the settings view so it is destroyed with it.
        if (sheetEnvironment)
            sheetEnvironment->setParent(m_settingsView);
    } else if (m_settingsView) {
        // The sheet may close from inside the settings screen: let it return first.
        m_settingsView->deleteLater();
        m_settingsView = nullptr;
    }
    // settingsViewChanged is emitted before isPresentingSettingsChanged, so listeners of the
    // latter already find the new view.
    emit settingsViewChanged();
    emit isPresentingSettingsChanged();
}

void ContentView::updateTips()
{
    // Makes the tips only when they are wanted and absent, and releases them only when hidden and
    // present; any other call does nothing.
    if (!hideOnboarding() && !m_tipsView) {
        // The tips get a binding to toolbarHighlighted that they can write, and the constructor's
        // connection passes each change on to the import bar.
        m_tipsView = new TipsView(Property<bool>::property(this, &ContentView::toolbarHighlighted,
                                                           &ContentView::setToolbarHighlighted,
                                                           &ContentView::toolbarHighlightedChanged),
                                  0, m_environment, m_settings, this);
        emit tipsViewChanged();
    } else if (hideOnboarding() && m_tipsView) {
        // Closed from inside the tips: let them return first.
        m_tipsView->deleteLater();
        m_tipsView = nullptr;
        emit tipsViewChanged();
    }
}

void ContentView::setIsPresentedNoNewContentAlert(bool presented)
{
    platform::assignProperty(m_isPresentedNoNewContentAlert, presented, this,
                             &ContentView::isPresentedNoNewContentAlertChanged);
}

void ContentView::setIsPresentedNoCodeInImageAlert(bool presented)
{
    platform::assignProperty(m_isPresentedNoCodeInImageAlert, presented, this,
                             &ContentView::isPresentedNoCodeInImageAlertChanged);
}

void ContentView::setIsPresentedTooLongAlert(bool presented)
{
    platform::assignProperty(m_isPresentedTooLongAlert, presented, this, &ContentView::isPresentedTooLongAlertChanged);
}

void ContentView::setIsPresentedNotSavedAlert(bool presented)
{
    platform::assignProperty(m_isPresentedNotSavedAlert, presented, this,
                             &ContentView::isPresentedNotSavedAlertChanged);
}

void ContentView::setScrollDisabled(bool disabled)
{
    platform::assignProperty(m_scrollDisabled, disabled, this, &ContentView::scrollDisabledChanged);
}

void ContentView::setToolbarHighlighted(bool highlighted)
{
    platform::assignProperty(m_toolbarHighlighted, highlighted, this, &ContentView::toolbarHighlightedChanged);
}

bool ContentView::bothEmpty() const
{
    // True only when neither query has a row.
    return m_favorites->count() == 0 && m_histories->count() == 0;
}

void ContentView::updateBothEmpty()
{
    platform::assignProperty(m_bothEmpty, bothEmpty(), this, &ContentView::bothEmptyChanged);
}

void ContentView::animateLayout()
{
    // A counter, not a flag: overlapping triggers keep animatesLayout true until the last one's
    // delay ends. Triggers at 0 s and 0.2 s take the count to 1, then 2, back to 1 at 0.35 s and
    // to 0 at 0.55 s, when the change is emitted.
    if (m_animatingLayouts++ == 0)
        emit animatesLayoutChanged();
    QPointer<ContentView> self(this);
    // Through the QPointer, a delayed callback that runs after destruction does nothing.
    platform::MainQueue::asyncAfter(defaultAnimationDuration, [self] {
        if (self && --self->m_animatingLayouts == 0)
            emit self->animatesLayoutChanged();
    });
}

double ContentView::columnMaximumWidth() const
{
    const bool compact = m_environment &&
                         m_environment->horizontalSizeClass() == platform::Environment::UserInterfaceSizeClass::Compact;
    // A compact width means no limit (-1); a regular width, or no environment, caps the column at
    // 500.
    return compact ? -1 : regularColumnWidth;
}

std::optional<QString> ContentView::openURL(const platform::URL &url)
{
    // Every handler hears every URL.
    const auto showItem = [this, &url] {
        const bool favorite = m_favoriteList->handleFavoriteURL(url);
        const bool history = m_historyList->handleHistoryURL(url);
        return favorite || history;
    };
    // The import bar is asked first and its answer kept, so it hears the URL even when a list
    // handles it.
    const bool imported = m_topButtons->handleImportURL(url);
    if (showItem() || imported)
        return std::nullopt;
    // Another program may have stored the entry since the lists last read the store.
    if (url.hasHost() && url.host() == routes::showItemWithHost) {
        m_favoriteList->favorites()->refresh();
        m_historyList->histories()->refresh();
        if (showItem())
            return std::nullopt;
    }
    // The history list's lock overlay decides how an unmatched id is reported.
    return whyNotOpened(url, m_historyList->showsLockOverlay());
}

} // namespace app
