/*
 * Backs the onboarding card: QML reads its page, direction, tip rows and sample images, and calls
 * its actions. Buttons and swipes set the direction first, then queue a one-step page move on the
 * main queue 0.1 s later. The queued move checks the bounds again and emits pageChanged, which in
 * turn writes the shared import-bar highlight. The tip rows are rebuilt on every read, and the
 * second list is announced again whenever the environment reports a new system version.
 */
#include "TipsView.h"

#include "common/qr/QRToolkit.h"
#include "platform/foundation/AssignProperty.h"
#include "platform/runtime/MainQueue.h"
#include "platform/ui/Localization.h"

#include <QVariantMap>

#include <cmath>

namespace app {

using records::PublicSettings;

namespace {

// Renders the text as a QR image with the generator's size argument of 1000; a failed generation
// gives a null QImage instead of an error.
QImage sampleCode(const QString &text)
{
    return WendricCommon::QRToolkit::generateFrom(text, 1000).value_or(QImage());
}

// One row in the {symbol, text} shape the rows properties hand to QML, the text already localized.
QVariantMap tipRow(const char *symbol, const QString &text)
{
    return {{QStringLiteral("symbol"), QString::fromLatin1(symbol)}, {QStringLiteral("text"), text}};
}

} // namespace

// Without settings the process-wide PublicSettings is used. The page is clamped to 0..2, so 5
// becomes 2 and -1 becomes 0.
TipsView::TipsView(platform::Binding<bool> toolbarHighlighted, int page, platform::Environment *environment,
                   PublicSettings *settings, QObject *parent)
    : QObject(parent)
    , m_toolbarHighlighted(std::move(toolbarHighlighted))
    , m_environment(environment)
    , m_settings(settings ? settings : &PublicSettings::shared())
    , m_background(new screens::AddRoundedBackground(environment, 12, false, this))
    , m_firstSampleCode(sampleCode(QStringLiteral("foo")))
    , m_secondSampleCode(sampleCode(QStringLiteral("bar")))
    , m_page(std::clamp(page, 0, lastPage))
    , m_swipe(new platform::SimultaneousDrag(swipeMinimumDistance, {},
                                             [this](bool active, QSizeF translation) {
                                                 // Only the end of a drag counts: nothing moves while
                                                 // it is still in progress, and the final translation
                                                 // decides.
                                                 if (!active)
                                                     handleTipsSwipe(translation.width(), translation.height());
                                             },
                                             this))
{
    // Re-emits the binding's changes, so QML also sees the highlight change when the other owner
    // of the binding writes it.
    m_toolbarHighlighted.onChange(this, [this] { emit toolbarHighlightedChanged(); });
    // The highlight follows the page from the first change on; the card never sets it when made.
    connect(this, &TipsView::pageChanged, this, [this] { m_toolbarHighlighted.set(m_page == 1); });
    // Without an environment, anywhereRows falls back to the default system version and is never
    // announced again.
    if (environment)
        connect(environment, &platform::Environment::systemVersionChanged, this, &TipsView::anywhereRowsChanged);
}

QString TipsView::localized(const QString &key) const
{
    return platform::localizedString(key);
}

QVariantList TipsView::importRows() const
{
    return {tipRow("doc.on.clipboard", localized(QStringLiteral("Paste link from clipboard."))),
            tipRow("photo.stack", localized(QStringLiteral("Scan QR code from image."))),
            tipRow("qrcode.viewfinder", localized(QStringLiteral("Scan QR code from camera."))),
            tipRow("square.and.arrow.up", localized(QStringLiteral("Share link or image to Vellumo.")))};
}

QVariantList TipsView::anywhereRows() const
{
    // From version 18 on, the first row's symbol and the last row's text change; on 17 the last
    // row is the Shortcuts text.
    const bool version18 = m_environment ? m_environment->systemVersionAtLeast(18)
                                         : platform::Environment::defaultSystemVersion() >= QVersionNumber(18);
    return {tipRow(version18 ? "widget.small.badge.plus" : "plus.square.dashed",
                   localized(QStringLiteral("View favorites on Widgets."))),
            tipRow("applewatch", localized(QStringLiteral("View favorites on Apple Watch."))),
            tipRow("icloud", localized(QStringLiteral("All data is synced with iCloud."))),
            tipRow("hand.point.up.left", localized(version18 ? QStringLiteral("Code Scanner Control Widget.")
                                                             : QStringLiteral("Use Shortcuts in your workflow.")))};
}

void TipsView::setDirection(bool forward)
{
    platform::assignProperty(m_direction, forward, this, &TipsView::directionChanged);
}

void TipsView::schedulePageChange(int step)
{
    // A guarded pointer, because the card may be destroyed within the delay; the queued move then
    // does nothing.
    QPointer<TipsView> self(this);
    platform::MainQueue::asyncAfter(pageChangeDelay, [self, step] {
        if (!self)
            return;
        // Two quick actions both passed their test when made; only a move that still lands on a page is applied.
        const int next = self->m_page + step;
        // Example: on page 1, two quick Next taps both pass the check in showNextTip; the first
        // move lands on 2, the second computes 3 and is dropped.
        if (next < 0 || next > lastPage)
            return;
        self->m_page = next;
        // The constructor's pageChanged handler then sets the highlight to whether the new page is
        // 1.
        emit self->pageChanged();
    });
}

void TipsView::showPreviousTip()
{
    // The direction is set before the move is queued, so it is already in place when pageChanged
    // arrives.
    setDirection(false);
    // On page 0 only the direction changes; no move is queued.
    if (m_page != 0)
        schedulePageChange(-1);
}

void TipsView::showNextTip()
{
    setDirection(true);
    if (m_page != lastPage)
        schedulePageChange(+1);
}

void TipsView::closeTips()
{
    // Nothing on the card itself changes; only the setting is written.
    m_settings->setHideOnboarding(true);
}

void TipsView::handleTipsSwipe(double width, double height)
{
    // A drag more than 30 off vertically counts as no swipe; for example, a translation of (-80,
    // 40) does nothing.
    if (std::abs(height) > swipeVerticalLimit)
        return;
    // A leftward or zero width moves forward, only from pages 0 and 1; a rightward one moves back,
    // only from pages 1 and 2. Example: width -60 on page 1 queues page 2. Unlike the buttons, the
    // direction is set only when a move is queued.
    if (width <= 0) {
        if (m_page > 1)
            return;
        setDirection(true);
        schedulePageChange(+1);
    } else {
        if (m_page < 1)
            return;
        setDirection(false);
        schedulePageChange(-1);
    }
}

void TipsView::firstPageAppeared()
{
    // Nothing in this class sets the trigger back to false.
    platform::assignProperty(m_animationTrigger, true, this, &TipsView::animationTriggerChanged);
}

} // namespace app
