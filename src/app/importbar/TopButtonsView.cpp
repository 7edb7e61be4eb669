/*
 * Turns clipboard text, the code in a picked photo, or a camera scan into a new History, which is
 * set through the newQRCode binding. A missing clipboard text or a photo without a code goes to
 * the matching action instead. Pasting, including paste requested by URL, runs on a later
 * main-queue turn. Photos are read on a worker, and a pick counter drops every result except the
 * latest. The scanner sheet's view and overlay exist only while isPresentingScanner is true. The
 * appearance getters derive from the environment's colour scheme, falling back to light.
 */
#include "TopButtonsView.h"

#include "common/qr/QRToolkit.h"
#include "platform/foundation/AssignProperty.h"
#include "platform/services/Analytics.h"
#include "platform/foundation/Identifiers.h"
#include "platform/runtime/MainQueue.h"
#include "platform/text/RouteURL.h"
#include "platform/services/URLOpener.h"
#include "platform/runtime/WallClock.h"
#include "platform/runtime/Worker.h"
#include "platform/image/ImageFile.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PhotoLibrary.h"
#include "app/routes/Routes.h"
#include "records/DataModel.h"
#include "screens/components/RoundedBackgroundColors.h"

#include <QImage>

namespace app {

using records::History;
namespace {
using Scheme = platform::Environment::ColorScheme;

// A scanned code is opened without a click, so only a web page may be.
bool isWebLink(const platform::URL &url)
{
    // The scheme is lower-cased first, so "HTTPS" or "Http" also count as web links.
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

std::optional<QString> TopButtonsView::readPhoto(const QUrl &photo)
{
    // A local file URL is read by its path and any other URL by its string form. A failed read
    // returns nothing, exactly like a photo without a code.
    const platform::ImageOrError read =
        platform::readImageFile(photo.isLocalFile() ? photo.toLocalFile() : photo.toString());
    if (!read.ok())
        return std::nullopt;
    return WendricCommon::QRToolkit::readFrom(read.image);
}

TopButtonsView::TopButtonsView(platform::Binding<History *> newQRCode, Action noNewContentAction,
                               Action noCodeInImageAction, bool highlight, platform::Environment *environment,
                               QObject *parent)
    : QObject(parent)
    , m_newQRCode(std::move(newQRCode))
    , m_noNewContentAction(std::move(noNewContentAction))
    , m_noCodeInImageAction(std::move(noCodeInImageAction))
    , m_highlight(highlight)
    , m_environment(environment)
    , m_pasteStyle(new TopBarButtonStyle(TopBarButtonStyle::Position::Left, cornerRadius, environment, this))
    , m_photoStyle(new TopBarButtonStyle(TopBarButtonStyle::Position::Middle, cornerRadius, environment, this))
    , m_scanStyle(new TopBarButtonStyle(TopBarButtonStyle::Position::Right, cornerRadius, environment, this))
{
    // One signal covers every appearance property: separator, stroke gradient and inner glow are
    // all re-read when the scheme changes.
    if (environment)
        connect(environment, &platform::Environment::colorSchemeChanged, this, &TopButtonsView::appearanceChanged);
}

void TopButtonsView::setHighlight(bool highlight)
{
    // Only a real change goes on. The notify is emitted even if appear() leaves showFlickAnimation
    // unchanged, because shadowPulses also depends on the highlight and shares that signal.
    if (!platform::assignProperty(m_highlight, highlight, this, &TopButtonsView::highlightChanged))
        return;
    emit showFlickAnimationChanged();
    appear();
}

void TopButtonsView::setImageSelection(const QUrl &selection)
{
    // importPhotoCode clears the selection when it finishes, which re-enters here, but
    // scanSelectedPhoto ignores an empty URL. Clearing also lets the same photo be picked again as
    // a change.
    if (!platform::assignProperty(m_imageSelection, selection, this, &TopButtonsView::imageSelectionChanged))
        return;
    scanSelectedPhoto();
}

void TopButtonsView::setIsPresentedImagePicker(bool presented)
{
    // imagePickerFolder shares this notify, so the folder is looked up again each time the picker
    // opens or closes.
    platform::assignProperty(m_isPresentedImagePicker, presented, this, &TopButtonsView::isPresentedImagePickerChanged);
}

QUrl TopButtonsView::imagePickerFolder()
{
    return QUrl::fromLocalFile(platform::PhotoLibrary::pickerFolder());
}

void TopButtonsView::setIsPresentingScanner(bool presenting)
{
    // The guard keeps a repeated "true" from building a second scanner, for example when a scan
    // URL arrives while the sheet is already open.
    if (m_isPresentingScanner == presenting)
        return;
    m_isPresentingScanner = presenting;
    if (presenting) {
        setNoCameraPermission(false); // the scanner checks the permission anew at each opening
        makeScanner();
    } else {
        releaseScanner();
    }
    emit isPresentingScannerChanged();
    // The link flag is cleared only after closing, so the next opening starts without it.
    // handleScanResult reads it before closing.
    if (!presenting)
        setOpenAfterScan(false);
}

void TopButtonsView::makeScanner()
{
    // Scan view and overlay share this binding to the bar's own property, so a denial the scanner
    // finds also shows in the overlay.
    const auto noPermission = platform::Binding<bool>::property(
        this, &TopButtonsView::noCameraPermission, &TopButtonsView::setNoCameraPermission,
        &TopButtonsView::noCameraPermissionChanged);
    QPointer<TopButtonsView> self(this);
    // Dismissing the sheet from the environment's side is routed back to
    // setIsPresentingScanner(false), which releases the scanner. With no environment, no child
    // environment is made.
    auto *sheetEnvironment = m_environment ? m_environment->makePresentationChild(
                                                 [self] {
                                                     if (self)
                                                         self->setIsPresentingScanner(false);
                                                 },
                                                 this)
                                           : nullptr;
    m_scanView = new ScanViewRepresentable(
        noPermission,
        [self](const QString &text) {
            if (self)
                self->handleScanResult(text);
        },
        sheetEnvironment, this);
    // Parenting the child environment to the scan view means deleting the view on release also
    // deletes it.
    if (sheetEnvironment)
        sheetEnvironment->setParent(m_scanView);
    m_scanOverlay = new ScanOverlayView(noPermission, m_environment, this);
    emit scannerChanged();
}

void TopButtonsView::releaseScanner()
{
    const QPointer<ScanViewRepresentable> scanView = m_scanView;
    const QPointer<ScanOverlayView> scanOverlay = m_scanOverlay;
    m_scanView = nullptr;
    m_scanOverlay = nullptr;
    // The views let go of the scanner before it goes; the result arrives from inside the scanner: let it return first.
    emit scannerChanged();
    if (scanView)
        scanView->deleteLater();
    if (scanOverlay)
        scanOverlay->deleteLater();
}

void TopButtonsView::setOpenAfterScan(bool open)
{
    platform::assignProperty(m_openAfterScan, open, this, &TopButtonsView::openAfterScanChanged);
}

void TopButtonsView::setNoCameraPermission(bool denied)
{
    platform::assignProperty(m_noCameraPermission, denied, this, &TopButtonsView::noCameraPermissionChanged);
}

void TopButtonsView::setShowFlickAnimation(bool show)
{
    platform::assignProperty(m_showFlickAnimation, show, this, &TopButtonsView::showFlickAnimationChanged);
}

double TopButtonsView::separatorOpacity() const
{
    // Without an environment, the light values apply here and in the other scheme-dependent
    // getters.
    return m_environment && m_environment->isDark() ? 0.2 : 0.01;
}

QVariantList TopButtonsView::strokeColors() const
{
    // Each stroke getter builds the gradient again for the current scheme. QML receives its
    // colours as a list, and its two points separately.
    return screens::roundedBackgroundStrokeGradient(m_environment ? m_environment->colorScheme() : Scheme::Light)
        .colorList();
}

QPointF TopButtonsView::strokeStartPoint() const
{
    return screens::roundedBackgroundStrokeGradient(m_environment ? m_environment->colorScheme() : Scheme::Light)
        .startPoint;
}

QPointF TopButtonsView::strokeEndPoint() const
{
    return screens::roundedBackgroundStrokeGradient(m_environment ? m_environment->colorScheme() : Scheme::Light)
        .endPoint;
}

double TopButtonsView::innerGlowOpacity() const
{
    return m_environment && m_environment->isDark() ? 0.1 : 0.9;
}

double TopButtonsView::innerGlowLineWidth() const
{
    return m_environment && m_environment->isDark() ? 2 : 4;
}

QString TopButtonsView::localized(const QString &key) const
{
    return platform::localizedString(key);
}

void TopButtonsView::appear()
{
    // The flick animation follows the highlight: appearing while not highlighted turns it off.
    setShowFlickAnimation(m_highlight);
}

void TopButtonsView::presentImagePicker()
{
    setIsPresentedImagePicker(true);
}

void TopButtonsView::presentScanner()
{
    setIsPresentingScanner(true);
}

std::optional<QString> TopButtonsView::pasteboardText()
{
    const platform::Pasteboard &pasteboard = platform::Pasteboard::general();
    // Holding neither strings nor URLs yields nothing, which pasteFromClipboard answers with
    // noNewContentAction.
    if (!pasteboard.hasStrings() && !pasteboard.hasURLs())
        return std::nullopt;
    // When the pasteboard holds both, its URL wins over its plain text.
    if (const auto url = pasteboard.url())
        return url->absoluteString();
    return pasteboard.string();
}

void TopButtonsView::pasteFromClipboard()
{
    const auto text = pasteboardText();
    if (!text) {
        if (m_noNewContentAction)
            m_noNewContentAction();
        return;
    }
    // Sendlet's bound: a longer text is no code, and laying it out would hold up the window for seconds.
    if (text->size() > records::DataModel::maximumTextLength) {
        emit pastedTextTooLong();
        return;
    }
    QPointer<TopButtonsView> self(this);
    // The text is copied into the task, and the History is made on a later main-queue turn only if
    // the bar still exists. Analytics is signalled at once.
    platform::MainQueue::async([self, text = *text] {
        if (self)
            self->makeHistory(text);
    });
    platform::Analytics::signal(QStringLiteral("Import.topBarButton.clipboard"));
}

void TopButtonsView::scanSelectedPhoto()
{
    if (m_imageSelection.isEmpty())
        return;
    // Decoding a large photo and reading it takes a while: a worker does it and the window stays live. A photo
    // picked while another is read is the one that counts.
    const quint64 pick = ++m_photoPicks;
    QPointer<TopButtonsView> self(this);
    // The reader and selection are copied in, so the worker never touches the bar. Example: picks
    // A then B set the counter to 1 then 2; A's result returns with pick 1, does not equal 2, and
    // is dropped.
    platform::runOnWorker([read = m_readPhoto, selection = m_imageSelection] { return read(selection); },
                          [self, pick](const std::optional<QString> &found) {
                              if (self && pick == self->m_photoPicks)
                                  self->importPhotoCode(found);
                          });
}

void TopButtonsView::importPhotoCode(const std::optional<QString> &found)
{
    // A code made only of whitespace counts as no code and calls noCodeInImageAction.
    const QString text = found ? found->trimmed() : QString();
    if (text.isEmpty()) {
        if (m_noCodeInImageAction)
            m_noCodeInImageAction();
    } else {
        m_newQRCode.set(newHistory(text));
        platform::Analytics::signal(QStringLiteral("Import.topBarButton.photo"));
    }
    setImageSelection(QUrl());
}

void TopButtonsView::handleScanResult(const QString &text)
{
    // Closing the sheet clears the flag; what it said for this opening counts.
    const bool opensLink = m_openAfterScan;
    setIsPresentingScanner(false);
    if (opensLink) {
        // The link is opened only when the text parses as an http or https URL. The history is
        // recorded in either case.
        if (const auto url = platform::URL::fromString(text); url && isWebLink(*url))
            platform::URLOpener::shared().open(*url, {});
    }
    m_newQRCode.set(newHistory(text));
    platform::Analytics::signal(QStringLiteral("Import.topBarButton.scan"));
}

void TopButtonsView::makeHistory(const QString &text)
{
    m_newQRCode.set(newHistory(text));
}

History *TopButtonsView::newHistory(const QString &text)
{
    // Kept by the bar until the history list takes it into the store.
    auto *history = new History(platform::makeUUIDString(), platform::WallClock::now(), text);
    history->setParent(this);
    return history;
}

bool TopButtonsView::handleImportURL(const platform::URL &url)
{
    // A URL that is not a route returns false, like an unknown host, so the caller can report why
    // it was not carried out.
    const auto route = platform::RouteURL::read(url);
    if (!route)
        return false;
    if (route->host() == routes::scanHost) {
        setIsPresentingScanner(true);
        platform::Analytics::signal(QStringLiteral("URLScheme.scan"));
        // Only the exact value "true" sets the flag. If the sheet was already open, the early
        // return above leaves it open and the flag still applies to this opening.
        if (route->firstValue(routes::openAfterScanItem) == QStringLiteral("true"))
            setOpenAfterScan(true);
    } else if (route->host() == routes::scanImageHost) {
        setIsPresentedImagePicker(true);
        platform::Analytics::signal(QStringLiteral("URLScheme.scanImage"));
    } else if (route->host() == routes::pasteHost) {
        QPointer<TopButtonsView> self(this);
        // The paste runs on a later main-queue turn, so this URL handler returns before the import
        // happens.
        platform::MainQueue::async([self] {
            if (self)
                self->pasteFromClipboard();
        });
        platform::Analytics::signal(QStringLiteral("URLScheme.paste"));
    } else {
        return false;
    }
    return true;
}

} // namespace app
