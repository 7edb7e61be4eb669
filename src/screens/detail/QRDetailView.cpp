/*
 * Backs the detail screen of one code for QML: the constructor builds the view object, eight
 * result toasts, seven row styles, the text view, the share link and the export picker, all
 * parented to this object. Each action changes flags and counters on the view object, which the
 * toasts and haptics observe, sends an analytics signal, and passes changes the record must keep
 * to the presenter through the callbacks. Changes to the view object's text or title refresh the
 * text view and the derived row flags, and the environment's idiom and the offered width decide
 * the header layout. Work that answers later reaches the view object only through a QPointer and
 * is dropped once it is gone.
 */
#include "QRDetailView.h"

#include "common/qr/QRToolkit.h"
#include "common/ui/SheetCloseIndicator.h"
#include "platform/activity/ActivityCenter.h"
#include "platform/foundation/AssignProperty.h"
#include "platform/services/Analytics.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Identifiers.h"
#include "platform/runtime/MainQueue.h"
#include "platform/ui/FocusRules.h"
#include "platform/ui/Haptics.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UniformTypes.h"
#include "records/settings/PublicSettings.h"
#include "records/text/FirstLink.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace screens {

using records::PublicSettings;
using records::firstLink;

namespace {

// Sends an analytics signal by name with no parameters and an optional value; toggleFavoriteAction
// passes 1 when adding and 0 when removing.
void send(const char *name, std::optional<double> value = std::nullopt)
{
    platform::Analytics::signal(QString::fromLatin1(name), {}, value);
}

// A title is the user's text; as a file name it must stay one name inside the picked folder.
QString fileNameFromTitle(const QString &title)
{
    // E.g. the title "Menu 1/2" becomes "Menu 1-2", so exportPNG writes "Menu 1-2.png" in the
    // picked folder instead of a path into a folder named "Menu 1".
    QString name = title;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    name.remove(QChar(0));
    return name;
}

} // namespace

QRDetailView::QRDetailView(bool isFavorite, Callbacks callbacks, const ViewObjectFactory &makeViewObject,
                           platform::Environment *environment, Build build, PublicSettings *settings,
                           QObject *parent)
    : QObject(parent)
    , m_isFavorite(isFavorite)
    , m_callbacks(std::move(callbacks))
    , m_build(build)
    , m_settings(settings)
    , m_environment(environment)
{
    // A factory that is empty or returns null still yields a view object with an empty id, no
    // title and an empty text, so every later use of m_viewObject has a target.
    std::unique_ptr<QRDetailViewObject> made = makeViewObject ? makeViewObject() : nullptr;
    if (!made)
        made = std::make_unique<QRDetailViewObject>(QString(), std::nullopt, QString());
    // Handed to Qt's parent ownership and released from the unique_ptr, so it is deleted together
    // with the screen.
    made->setParent(this);
    m_viewObject = made.release();

    m_presentation = new platform::PresentationOptions(this);
    WendricCommon::addCloseIndicator(*m_presentation, environment);
    m_background = new GradientBackgroundView(environment, false, this);

    using O = QRDetailViewObject;
    // Each toast binds to one boolean property of the view object through its getter, setter and
    // change signal; an action shows a toast by setting that property to true.
    m_copiedToast = makeToast(&O::isPresentedCopiedAlert, &O::setIsPresentedCopiedAlert,
                              &O::isPresentedCopiedAlertChanged, "doc.on.clipboard.fill", "Copied");
    m_activityToast = makeToast(&O::isPresentedActivityAlert, &O::setIsPresentedActivityAlert,
                                &O::isPresentedActivityAlertChanged, "bell.fill", "Added to Live Activity");
    m_savedToast = makeToast(&O::isPresentedSavedResult, &O::setIsPresentedSavedResult,
                             &O::isPresentedSavedResultChanged, "arrow.down.doc.fill", "Saved");
    m_saveErrorToast = makeToast(&O::isPresentedSaveErrorResult, &O::setIsPresentedSaveErrorResult,
                                 &O::isPresentedSaveErrorResultChanged, "hand.raised.fill", "No Permission");
    m_openURLErrorToast = makeToast(&O::isPresentedOpenURLErrorResult, &O::setIsPresentedOpenURLErrorResult,
                                    &O::isPresentedOpenURLErrorResultChanged, "questionmark.diamond.fill",
                                    "Not a valid link");
    m_activityErrorToast = makeToast(&O::isPresentedActivityErrorResult, &O::setIsPresentedActivityErrorResult,
                                     &O::isPresentedActivityErrorResultChanged, "bell.slash.fill",
                                     "Live Activities are not available");
    m_notSavedToast = makeToast(&O::isPresentedNotSavedResult, &O::setIsPresentedNotSavedResult,
                                &O::isPresentedNotSavedResultChanged, "exclamationmark.triangle.fill", "Not saved");
    m_openFailedToast = makeToast(&O::isPresentedOpenFailedResult, &O::setIsPresentedOpenFailedResult,
                                  &O::isPresentedOpenFailedResultChanged, "questionmark.diamond.fill",
                                  "No application could open it");
    m_toasts = {m_copiedToast, m_activityToast, m_savedToast, m_saveErrorToast, m_openURLErrorToast,
                m_activityErrorToast, m_notSavedToast, m_openFailedToast};

    // One style per action row; the accessors map indexes 0 to 6 to favourite, extract link, copy,
    // open, share, live activity and save image.
    for (RoundedButtonStyle *&row : m_rows)
        row = new RoundedButtonStyle(environment, this);
    // Starts empty; updateTextView at the end of the constructor fills in the text and font.
    m_textView = new SelectableTextViewRepresentable(QString(), QFont(), this);
    m_shareLink = new platform::ShareLink(QString(), this);
    // The picker's callback checks this QPointer, so a folder picked after the screen is deleted
    // calls nothing.
    QPointer<QRDetailView> self(this);
    m_exportPicker = new DocumentPickerViewRepresentable(
        {platform::UTType::folder}, false,
        [self](const platform::URL &folder) {
            if (self)
                self->exportPNG(folder);
        },
        this);

    // Each change of a counter plays its feedback once.
    connect(m_viewObject, &O::successTriggerChanged, this,
            [] { platform::Haptics::shared().play(platform::Haptics::Feedback::Success); });
    connect(m_viewObject, &O::errorTriggerChanged, this,
            [] { platform::Haptics::shared().play(platform::Haptics::Feedback::Error); });
    // A new text changes what is shared, what is shown, whether a link can be extracted and
    // whether an image exists; hasImage is re-signalled on each text change because setURL sets
    // the image together with the text.
    connect(m_viewObject, &O::urlChanged, this, [this] {
        m_shareLink->setItem(m_viewObject->url());
        updateTextView();
        updateRowState();
        emit hasImageChanged();
    });
    // A title switches the text's font and decides whether Tap to Add Title shows.
    connect(m_viewObject, &O::titleChanged, this, [this] {
        updateTextView();
        updateRowState();
    });
    // Without an environment the header stays in one column and the text view keeps its default
    // font.
    if (environment) {
        connect(environment, &platform::Environment::userInterfaceIdiomChanged, this, &QRDetailView::updateHeader);
        connect(environment->theme(), &platform::Theme::changed, this, &QRDetailView::updateTextView);
    }
    // The cached row flags are set directly rather than through updateRowState, so construction
    // emits no change signals.
    m_shareLink->setItem(m_viewObject->url());
    m_showsExtractLink = showsExtractLink();
    m_showsTapToAddTitle = showsTapToAddTitle();
    updateTextView();
}

QRDetailView::~QRDetailView() = default;

// The fields are moved into the lambda, so each call of the factory makes a fresh view object from
// the same values.
QRDetailView::ViewObjectFactory QRDetailView::viewObjectFactory(QString id, std::optional<QString> title, QString url)
{
    return [id = std::move(id), title = std::move(title), url = std::move(url)] {
        return std::make_unique<QRDetailViewObject>(id, title, url);
    };
}

ActionResultView *QRDetailView::makeToast(bool (QRDetailViewObject::*get)() const,
                                          void (QRDetailViewObject::*set)(bool),
                                          void (QRDetailViewObject::*changed)(), const char *symbol, const char *text)
{
    return new ActionResultView(platform::Binding<bool>::property(m_viewObject, get, set, changed),
                                QString::fromLatin1(symbol), QString::fromLatin1(text), m_environment, this);
}

// The full text goes in; the text view itself cuts what it lays out. A titled code gets the
// callout font, an untitled one the body font.
void QRDetailView::updateTextView()
{
    m_textView->setText(m_viewObject->url());
    if (m_environment) {
        const platform::Theme *theme = m_environment->theme();
        m_textView->setFont(m_viewObject->hasTitle() ? theme->callout() : theme->body());
    }
}

// Recomputes both derived flags and emits each change signal only when its value actually moved.
void QRDetailView::updateRowState()
{
    const bool showsExtract = showsExtractLink();
    platform::assignProperty(m_showsExtractLink, showsExtract, this, &QRDetailView::showsExtractLinkChanged);
    const bool showsTap = showsTapToAddTitle();
    platform::assignProperty(m_showsTapToAddTitle, showsTap, this, &QRDetailView::showsTapToAddTitleChanged);
}

// The presenter passes the same value on every render; an unchanged value returns here without
// signals or recomputation.
void QRDetailView::setIsFavorite(bool isFavorite)
{
    if (!platform::assignProperty(m_isFavorite, isFavorite, this, &QRDetailView::isFavoriteChanged))
        return;
    updateRowState();
}

void QRDetailView::setCallbacks(Callbacks callbacks)
{
    m_callbacks = std::move(callbacks);
}

QString QRDetailView::favoriteRowSymbol() const
{
    return m_isFavorite ? QStringLiteral("star.fill") : QStringLiteral("star");
}

QString QRDetailView::favoriteRowText() const
{
    return localized(m_isFavorite ? QStringLiteral("Remove from Favorites") : QStringLiteral("Add to Favorites"));
}

QString QRDetailView::localized(const QString &key) const
{
    return platform::localizedString(key);
}

// E.g. a favourite with no title offers the prompt; a history entry, not a favourite, never does,
// whatever its title.
bool QRDetailView::showsTapToAddTitle() const
{
    return m_isFavorite && !m_viewObject->hasTitle();
}

// When firstLink finds nothing, the whole text comes back unchanged.
QString QRDetailView::linkOrText(const QString &text)
{
    return firstLink(text).value_or(text);
}

bool QRDetailView::showsExtractLink() const
{
    const QString url = m_viewObject->url();
    return linkOrText(url) != url;
}

void QRDetailView::setShowsExportDocumentPicker(bool shows)
{
    platform::assignProperty(m_showsExportDocumentPicker, shows, this, &QRDetailView::showsExportDocumentPickerChanged);
}

// fuzzyEqual keeps tiny width jitters from firing availableWidthChanged and recomputing the
// header.
void QRDetailView::setAvailableWidth(double width)
{
    if (!platform::assignProperty(m_availableWidth, width, this, &QRDetailView::availableWidthChanged,
                                  platform::fuzzyEqual))
        return;
    updateHeader();
}

// E.g. on a pad, 399.5 points keeps one column and 400 gives two; any other idiom, or no
// environment, always gives one.
bool QRDetailView::isTwoColumnHeader() const
{
    return m_environment && m_environment->userInterfaceIdiom() == platform::Environment::UserInterfaceIdiom::Pad &&
           m_availableWidth >= twoColumnMinimumWidth;
}

// Runs on width changes and on the environment's idiom change; emits only when the layout actually
// flips.
void QRDetailView::updateHeader()
{
    const bool twoColumns = isTwoColumnHeader();
    platform::assignProperty(m_twoColumns, twoColumns, this, &QRDetailView::isTwoColumnHeaderChanged);
}

void QRDetailView::appear()
{
    autoTrimOnAppear();
}

void QRDetailView::autoTrimOnAppear()
{
    // Injected settings win; without them, or once they are deleted and the QPointer turns null,
    // the program's shared settings are read.
    PublicSettings &settings = m_settings ? *m_settings : PublicSettings::shared();
    if (!settings.trimNonURLParts())
        return;
    // A text with no link, or one that is only its link, is left alone and the presenter is not
    // told.
    if (!showsExtractLink())
        return;
    replaceTextByLink();
}

bool QRDetailView::replaceTextByLink()
{
    QRDetailViewObject *object = m_viewObject;
    const QString link = linkOrText(object->url());
    // The image is made before anything changes: if the link cannot be encoded, text and image
    // stay as they were and the presenter hears nothing.
    const auto image = WendricCommon::QRToolkit::generateFrom(link, QRDetailViewObject::qrImageSize);
    if (!image)
        return false;
    // Text and image are set in one call, so the card's code stays in step with the text.
    object->setURL(link, *image);
    if (m_callbacks.updateURL)
        m_callbacks.updateURL(linkOrText(object->url()));
    return true;
}

void QRDetailView::extractLinkAction()
{
    // Counted only when the replacement actually happened.
    if (replaceTextByLink())
        send("QRDetailAction.trim");
}

void QRDetailView::toggleFavoriteAction()
{
    QRDetailViewObject *object = m_viewObject;
    // The success haptic plays both when adding and when removing.
    object->setSuccessTrigger(object->successTrigger() + 1);
    send("QRDetailAction.toggleFavorite", m_isFavorite ? 0.0 : 1.0);
    // Removing tells the presenter at once and clears the local title; adding only opens the title
    // prompt, and the presenter hears of it in confirmTitle after OK.
    if (m_isFavorite) {
        if (m_callbacks.toggleFavorite)
            m_callbacks.toggleFavorite(false, std::nullopt);
        object->setTitle(std::nullopt);
    } else {
        object->setIsPresentedTitleAlert(true);
    }
}

void QRDetailView::presentTitlePrompt()
{
    m_viewObject->setIsPresentedTitleAlert(true);
}

bool QRDetailView::titleKeyPressed(int key, bool autoRepeat)
{
    // Auto-repeat is ignored so a held key opens the prompt once; returning false leaves other
    // keys to other handlers.
    if (autoRepeat || !platform::FocusRules::pressesControl(key))
        return false;
    presentTitlePrompt();
    return true;
}

void QRDetailView::confirmTitle()
{
    QRDetailViewObject *object = m_viewObject;
    // E.g. "  Menu  " is stored as "Menu"; input of only spaces stores no title, yet the code
    // still becomes a favourite.
    const QString trimmed = object->titleAlertInputText().trimmed();
    const std::optional<QString> title = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    object->setTitle(title);
    if (m_callbacks.toggleFavorite)
        m_callbacks.toggleFavorite(true, title);
}

namespace {
// The index of OK in titlePromptButtons, where Cancel is 0; the two must change together.
constexpr int titlePromptOK = 1;
}

QVariantList QRDetailView::titlePromptButtons() const
{
    return {QVariantMap{{QStringLiteral("text"), localized(QStringLiteral("Cancel"))}, {QStringLiteral("role"), QStringLiteral("cancel")}},
            QVariantMap{{QStringLiteral("text"), localized(QStringLiteral("OK"))}, {QStringLiteral("role"), QStringLiteral("default")}}};
}

void QRDetailView::titlePromptButtonChosen(int index)
{
    // Any other index, Cancel and Escape included, leaves title and favourite as they were.
    if (index == titlePromptOK)
        confirmTitle();
}

void QRDetailView::copyContentAction()
{
    QRDetailViewObject *object = m_viewObject;
    object->setSuccessTrigger(object->successTrigger() + 1);
    // The whole text is copied, not only the first part the text view shows.
    platform::Pasteboard::general().setString(object->url());
    object->setIsPresentedCopiedAlert(true);
    send("QRDetailAction.copy");
}

void QRDetailView::openLinkAction()
{
    QRDetailViewObject *object = m_viewObject;
    // Plain words are no link: the desktop's opener would take them for a file or a web address.
    const auto url = platform::URL::openableFromString(object->url());
    // An unopenable text fails at once with the error toast and haptic and returns before the
    // analytics signal.
    if (!url) {
        object->setIsPresentedOpenURLErrorResult(true);
        object->setErrorTrigger(object->errorTrigger() + 1);
        return;
    }
    // Started now, answered whenever the presenter knows; the screen may be gone by then.
    QPointer<QRDetailViewObject> target(object);
    // The callback is copied into the task, so a later setCallbacks does not change a request
    // already queued.
    platform::MainQueue::async([open = m_callbacks.openURL, url = *url, target] {
        const auto answer = [target](bool opened) {
            // Only a failure shows anything; a successful open, or one answered after the screen
            // is gone, leaves no trace here.
            if (opened || !target)
                return;
            target->setIsPresentedOpenFailedResult(true);
            target->setErrorTrigger(target->errorTrigger() + 1);
        };
        // Without a presenter callback the open counts as failed.
        if (open)
            open(url, answer);
        else
            answer(false);
    });
    // Sent when the request is queued, before its outcome is known.
    send("QRDetailAction.open");
}

void QRDetailView::shareAction()
{
    // The item is set again right before presenting, so the sheet shares the current text.
    m_shareLink->setItem(m_viewObject->url());
    send("QRDetailAction.share");
    m_shareLink->present();
}

void QRDetailView::addToLiveActivityAction()
{
    // Ignored in the extension build and for a text that has no image.
    if (!offersLiveActivity() || !hasImage())
        return;
    QRDetailViewObject *object = m_viewObject;
    QPointer<QRDetailViewObject> target(object);
    // The request runs on a later turn of the main queue, after the toast below has been shown.
    platform::MainQueue::async([target] {
        if (target)
            target->requestLiveActivity();
    });
    // The confirmation comes before the outcome is known, except where the system has already said no: that is
    // not reported as a success. The request still goes out, and the console says why it failed.
    if (platform::ActivityCenter::shared().areActivitiesEnabled()) {
        object->setSuccessTrigger(object->successTrigger() + 1);
        object->setIsPresentedActivityAlert(true);
    } else {
        object->setIsPresentedActivityErrorResult(true);
        object->setErrorTrigger(object->errorTrigger() + 1);
    }
    send("QRDetailAction.liveActivity");
}

void QRDetailView::notSaved()
{
    QRDetailViewObject *object = m_viewObject;
    object->setIsPresentedNotSavedResult(true);
    object->setErrorTrigger(object->errorTrigger() + 1);
}

void QRDetailView::saveImageAction()
{
    if (!hasImage())
        return;
    QRDetailViewObject *object = m_viewObject;
    QPointer<QRDetailViewObject> target(object);
    // The image is captured by value, so the completion reports the image that was saved even if
    // the text changes meanwhile.
    const QImage image = object->qrImage();
    platform::PhotoLibrary::shared().saveImage(image, [target, image](std::optional<platform::PhotoLibraryError> error) {
        // A completion arriving after the screen is gone is dropped.
        if (target)
            target->saveCompleted(image, error, nullptr);
    });
    send("QRDetailAction.saveImage");
}

void QRDetailView::exportPNG(const platform::URL &folder)
{
    // The desktop's stand-in for security-scoped access: a local folder that exists.
    if (!folder.isFileURL() || !QFileInfo(folder.toLocalFile()).isDir())
        return;
    QRDetailViewObject *object = m_viewObject;
    // An untitled code gets a fresh UUID name, so its exports never collide; a titled code
    // exported twice writes the same file name again.
    const QString name = object->title() ? fileNameFromTitle(*object->title()) : platform::makeUUIDString();
    const QString path = QDir(folder.toLocalFile()).filePath(name + QStringLiteral(".png"));
    const QImage image = object->qrImage();
    // No image is nothing saved: it reports as a failed write rather than "Saved".
    QSaveFile file(path);
    // The checks short-circuit: a null image never opens the file, and a failed open never writes.
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        platform::print(QStringLiteral("Failed to export"));
        object->setIsPresentedSaveErrorResult(true);
        return;
    }
    // Success shows the Saved toast only; no haptic counter changes here or on failure.
    object->setIsPresentedSavedResult(true);
}

} // namespace screens
