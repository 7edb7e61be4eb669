/*
 * Builds the share-this-app sheet and its content. ShareTheAppSheet watches the presentation
 * binding and makes a fresh ShareTheAppSheetContentView for each accepted presentation, deleting
 * the previous one later. The content view composes the link's QR image with the icon once, at
 * construction, and its buttons open, share, copy or save that link. Copy and save raise a flag
 * that switches the button symbol, and a timer lowers it later through the main queue. Dismissals
 * are timestamped so that a presentation too soon after one is turned back.
 */
#include "ShareTheAppSheet.h"

#include "SheetCloseIndicator.h"
#include "common/ResourceBundle.h"
#include "common/qr/QRToolkit.h"
#include "platform/foundation/AssignProperty.h"
#include "platform/foundation/Console.h"
#include "platform/services/OpenFailureNotice.h"
#include "platform/services/URLOpener.h"
#include "platform/runtime/WallClock.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Haptics.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PhotoLibrary.h"

#include <QPainter>
#include <QPainterPath>

namespace WendricCommon {

// m_composedImage is built from m_appURL and m_appIcon in the initializer list, so those members
// must stay declared before it in the class.
ShareTheAppSheetContentView::ShareTheAppSheetContentView(platform::URL appURL, QImage appIcon, QObject *background,
                                                         const platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_appURL(std::move(appURL))
    , m_appIcon(std::move(appIcon))
    , m_background(background)
    , m_composedImage(makeComposedImage(m_appURL, m_appIcon))
    , m_shareLink(new platform::ShareLink(m_appURL.absoluteString(), this))
    , m_presentation(new platform::PresentationOptions(this))
{
    m_presentation->setDetents({platform::PresentationOptions::medium});
    addCloseIndicator(*m_presentation, environment);
    const auto success = [] { platform::Haptics::shared().play(platform::Haptics::Feedback::Success); };
    connect(this, &ShareTheAppSheetContentView::savedChanged, this, success);
    connect(this, &ShareTheAppSheetContentView::copiedChanged, this, success);
}

QRectF ShareTheAppSheetContentView::iconRect(QSizeF imageSize)
{
    // Example: a 1000 x 1000 image gives a 200-pixel square at (400, 400), and a corner radius of
    // 200 * 0.2 = 40 pixels.
    const double side = std::min(imageSize.width(), imageSize.height()) / 5;
    return QRectF((imageSize.width() - side) * 0.5, (imageSize.height() - side) * 0.5, side, side);
}

double ShareTheAppSheetContentView::iconCornerRadius(QSizeF imageSize)
{
    return iconRect(imageSize).width() * 0.2;
}

std::optional<QImage> ShareTheAppSheetContentView::makeComposedImage(const platform::URL &appURL,
                                                                     const QImage &appIcon)
{
    // Gives nothing only when the URL has no lossless UTF-8 form; the size 1000 always passes the
    // toolkit's size check.
    const auto qr = QRToolkit::generateFrom(appURL.absoluteString(), qrSize);
    if (!qr)
        return std::nullopt;
    // The canvas is transparent and premultiplied, so the icon's own transparency composites over
    // the code.
    QImage composed(qr->size(), QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::transparent);
    QPainter painter(&composed);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The code is drawn 1:1; the smooth-transform hint matters for the icon, which is scaled into
    // the centre square.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(composed.size())), *qr);
    // Nothing goes behind the icon: its transparent parts show the code.
    const QRectF square = iconRect(composed.size());
    const double radius = iconCornerRadius(composed.size());
    QPainterPath clip;
    clip.addRoundedRect(square, radius, radius);
    // Clipping to the rounded square rounds the icon's corners; the code's modules are covered
    // only where the icon is opaque.
    painter.setClipPath(clip);
    painter.drawImage(square, appIcon);
    painter.end();
    return composed;
}

QImage ShareTheAppSheetContentView::storeSymbol() const
{
    // Loaded once per process and shared by every content view; a missing resource leaves a null
    // image for all later calls.
    static const QImage symbol = [] {
        QImage image;
        if (const auto path = libraryBundle().pathForResource(QStringLiteral("symbol.appstore.png")))
            image.load(*path);
        return image;
    }();
    return symbol;
}

QString ShareTheAppSheetContentView::copySymbol() const
{
    return m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc");
}

QString ShareTheAppSheetContentView::saveSymbol() const
{
    return m_saved ? QStringLiteral("checkmark") : QStringLiteral("square.and.arrow.down");
}

void ShareTheAppSheetContentView::setSaved(bool saved)
{
    // The symbol properties share these signals, so QML rereads the copy and save symbols whenever
    // a flag changes.
    platform::assignProperty(m_saved, saved, this, &ShareTheAppSheetContentView::savedChanged);
}

void ShareTheAppSheetContentView::setCopied(bool copied)
{
    platform::assignProperty(m_copied, copied, this, &ShareTheAppSheetContentView::copiedChanged);
}

std::shared_ptr<platform::Timer> ShareTheAppSheetContentView::startResetTimer(
    void (ShareTheAppSheetContentView::*reset)(bool))
{
    QPointer<ShareTheAppSheetContentView> self(this);
    // reset is setCopied or setSaved, called with false. The block hops to the main queue, and the
    // QPointer drops the reset if the view was deleted meanwhile.
    return platform::Timer::scheduledTimer(confirmationDuration, [self, reset](platform::Timer &) {
        platform::MainQueue::async([self, reset] {
            if (self)
                (self.data()->*reset)(false);
        });
    });
}

void ShareTheAppSheetContentView::openStore()
{
    platform::URLOpener::shared().open(m_appURL, platform::OpenFailureNotice::reporting());
}

void ShareTheAppSheetContentView::share()
{
    m_shareLink->present();
}

void ShareTheAppSheetContentView::copyLink()
{
    platform::Pasteboard::general().setString(m_appURL.absoluteString());
    setCopied(true);
    // The flag returns to false confirmationDuration (1.5 s) later.
    m_copiedTimer = startResetTimer(&ShareTheAppSheetContentView::setCopied);
}

void ShareTheAppSheetContentView::saveImage()
{
    // Composed anew from the same URL and icon rather than read from m_composedImage; a link with
    // no QR image saves nothing.
    const auto image = makeComposedImage(m_appURL, m_appIcon);
    if (!image)
        return;
    QPointer<ShareTheAppSheetContentView> self(this);
    // The completion holds only a QPointer. An error is printed even after the view is gone, while
    // the check mark and its timer need the view alive.
    platform::PhotoLibrary::shared().saveImage(*image, [self](std::optional<platform::PhotoLibraryError> error) {
        if (error) {
            platform::print(error->localizedDescription);
            return;
        }
        if (!self)
            return;
        self->setSaved(true);
        self->m_savedTimer = self->startResetTimer(&ShareTheAppSheetContentView::setSaved);
    });
}

// Starting the last dismissal one second in the past lets a presentation right after construction
// pass the 0.5 s reopen check.
ShareTheAppSheet::ShareTheAppSheet(platform::URL appURL, QImage appIcon, platform::Binding<bool> isPresented,
                                   QObject *background, const platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_appURL(std::move(appURL))
    , m_appIcon(std::move(appIcon))
    , m_isPresented(std::move(isPresented))
    , m_background(background)
    , m_environment(environment)
    , m_lastDismissTime(platform::WallClock::now().addMSecs(-1000))
{
    m_isPresented.onChange(this, [this] { isPresentedDidChange(); });
    // Presented from the start: the content is made directly, without the reopen check.
    if (m_isPresented.get())
        m_content = new ShareTheAppSheetContentView(m_appURL, m_appIcon, m_background, m_environment, this);
}

void ShareTheAppSheet::setIsPresented(bool presented)
{
    // Writes only a differing value, so a same-value write from QML starts no change handling.
    if (m_isPresented.get() != presented)
        m_isPresented.set(presented);
}

void ShareTheAppSheet::isPresentedDidChange()
{
    const QDateTime now = platform::WallClock::now();
    // On a dismissal, the time is stamped and QML is told. The content stays, so the closing sheet
    // can still draw it.
    if (!m_isPresented.get()) {
        m_lastDismissTime = now;
        emit isPresentedChanged();
        return;
    }
    // Example: dismissed at 10.00 s and presented again at 10.30 s gives an elapsed time of 0.3,
    // below 0.5, so the binding is set back to false.
    const double elapsed = double(m_lastDismissTime.msecsTo(now)) / 1000.0;
    if (elapsed < reopenInterval) {
        m_isPresented.set(false);
        // The refused attempt stamped its own time; put the window back on the real dismissal, 0.1 s later.
        QPointer<ShareTheAppSheet> self(this);
        // Continuing the example, at 10.40 s the stamp becomes 10.40 - 0.30 = 10.10 s.
        platform::MainQueue::asyncAfter(guardDelay, [self, elapsed] {
            if (self)
                self->m_lastDismissTime = platform::WallClock::now().addMSecs(-qRound64(elapsed * 1000));
        });
        return;
    }
    // Each accepted presentation gets a fresh view with both flags cleared; the old one is deleted
    // on a later event-loop turn, not at once.
    if (m_content)
        m_content->deleteLater();
    m_content = new ShareTheAppSheetContentView(m_appURL, m_appIcon, m_background, m_environment, this);
    // contentChanged comes first, so QML already holds the new content when it reacts to the
    // presentation.
    emit contentChanged();
    emit isPresentedChanged();
}

ShareTheAppSheet *shareTheAppSheet(const platform::URL &appURL, const QImage &appIcon,
                                   platform::Binding<bool> isPresented, QObject *background,
                                   const platform::Environment *environment, QObject *parent)
{
    // The sheet is a QObject child of parent, which then owns it; with no parent the caller does.
    return new ShareTheAppSheet(appURL, appIcon, std::move(isPresented), background, environment, parent);
}

} // namespace WendricCommon
