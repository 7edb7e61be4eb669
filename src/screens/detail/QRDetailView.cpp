#include "QRDetailView.h"

#include "common/qr/QRToolkit.h"
#include "platform/Analytics.h"
#include "platform/Console.h"
#include "platform/Identifiers.h"
#include "platform/MainQueue.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Haptics.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/ShareLink.h"
#include "records/settings/PublicSettings.h"
#include "records/text/FirstLink.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace screens {

namespace {

void send(const char *name, std::optional<double> value = std::nullopt)
{
    platform::Analytics::signal(QString::fromLatin1(name), {}, value);
}

// A title is the user's text; as a file name it must stay one name inside the picked folder.
QString fileNameFromTitle(const QString &title)
{
    QString name = title;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    name.remove(QChar(0));
    return name;
}

} // namespace

QRDetailView::QRDetailView(bool isFavorite, Callbacks callbacks, ViewObjectFactory makeViewObject, Build build,
                           QObject *parent)
    : QObject(parent)
    , m_isFavorite(isFavorite)
    , m_callbacks(std::move(callbacks))
    , m_makeViewObject(std::move(makeViewObject))
    , m_build(build)
    , m_shareLink(new platform::ShareLink(QString(), this))
{
}

QRDetailView::~QRDetailView() = default;

QRDetailView::ViewObjectFactory QRDetailView::viewObjectFactory(QString id, std::optional<QString> title, QString url)
{
    return [id = std::move(id), title = std::move(title), url = std::move(url)] {
        return std::make_unique<QRDetailViewObject>(id, title, url);
    };
}

QRDetailViewObject *QRDetailView::viewObject() const
{
    if (!m_viewObject) {
        std::unique_ptr<QRDetailViewObject> made =
            m_makeViewObject ? m_makeViewObject() : std::make_unique<QRDetailViewObject>(QString(), std::nullopt, QString());
        made->setParent(const_cast<QRDetailView *>(this));
        m_viewObject = made.release();
        connectViewObject(m_viewObject);
    }
    return m_viewObject;
}

void QRDetailView::connectViewObject(QRDetailViewObject *object) const
{
    auto *self = const_cast<QRDetailView *>(this);
    // Each change of a counter plays its feedback once.
    connect(object, &QRDetailViewObject::successTriggerChanged, self,
            [] { platform::Haptics::shared().play(platform::Haptics::Feedback::Success); });
    connect(object, &QRDetailViewObject::errorTriggerChanged, self,
            [] { platform::Haptics::shared().play(platform::Haptics::Feedback::Error); });
    connect(object, &QRDetailViewObject::urlChanged, self, [self, object] {
        self->m_shareLink->setItem(object->url());
        const bool shows = self->showsExtractLink();
        if (shows != self->m_showsExtractLink) {
            self->m_showsExtractLink = shows;
            emit self->showsExtractLinkChanged();
        }
    });
    m_shareLink->setItem(object->url());
    self->m_showsExtractLink = linkOrText(object->url()) != object->url();
}

void QRDetailView::setIsFavorite(bool isFavorite)
{
    if (m_isFavorite == isFavorite)
        return;
    m_isFavorite = isFavorite;
    emit isFavoriteChanged();
}

void QRDetailView::setCallbacks(Callbacks callbacks)
{
    m_callbacks = std::move(callbacks);
}

void QRDetailView::setSettings(PublicSettings *settings)
{
    m_settings = settings;
}

void QRDetailView::setEnvironment(platform::Environment *environment)
{
    if (m_environment == environment)
        return;
    if (m_environment)
        disconnect(m_environment, nullptr, this, nullptr);
    m_environment = environment;
    if (environment)
        connect(environment, &platform::Environment::userInterfaceIdiomChanged, this, &QRDetailView::updateHeader);
    emit environmentChanged();
    updateHeader();
}

QString QRDetailView::linkOrText(const QString &text)
{
    return firstLink(text).value_or(text);
}

bool QRDetailView::showsExtractLink() const
{
    const QString url = viewObject()->url();
    return linkOrText(url) != url;
}

void QRDetailView::setShowsExportDocumentPicker(bool shows)
{
    if (m_showsExportDocumentPicker == shows)
        return;
    m_showsExportDocumentPicker = shows;
    emit showsExportDocumentPickerChanged();
}

void QRDetailView::setAvailableWidth(double width)
{
    if (qFuzzyCompare(m_availableWidth, width))
        return;
    m_availableWidth = width;
    emit availableWidthChanged();
    updateHeader();
}

bool QRDetailView::isTwoColumnHeader() const
{
    return m_environment && m_environment->userInterfaceIdiom() == platform::Environment::UserInterfaceIdiom::Pad &&
           m_availableWidth >= twoColumnMinimumWidth;
}

void QRDetailView::updateHeader()
{
    const bool twoColumns = isTwoColumnHeader();
    if (twoColumns == m_twoColumns)
        return;
    m_twoColumns = twoColumns;
    emit isTwoColumnHeaderChanged();
}

void QRDetailView::appear()
{
    autoTrimOnAppear();
}

void QRDetailView::autoTrimOnAppear()
{
    PublicSettings &settings = m_settings ? *m_settings : PublicSettings::shared();
    if (!settings.trimNonURLParts())
        return;
    if (!showsExtractLink())
        return;
    replaceTextByLink();
}

bool QRDetailView::replaceTextByLink()
{
    QRDetailViewObject *object = viewObject();
    const QString link = linkOrText(object->url());
    const auto image = WendricCommon::QRToolkit::generateFrom(link, QRDetailViewObject::qrImageSize);
    if (!image)
        return false;
    object->setURL(link, *image);
    if (m_callbacks.updateURL)
        m_callbacks.updateURL(linkOrText(object->url()));
    return true;
}

void QRDetailView::extractLinkAction()
{
    if (replaceTextByLink())
        send("QRDetailAction.trim");
}

void QRDetailView::toggleFavoriteAction()
{
    QRDetailViewObject *object = viewObject();
    object->setSuccessTrigger(object->successTrigger() + 1);
    send("QRDetailAction.toggleFavorite", m_isFavorite ? 0.0 : 1.0);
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
    viewObject()->setIsPresentedTitleAlert(true);
}

void QRDetailView::confirmTitle()
{
    QRDetailViewObject *object = viewObject();
    const QString trimmed = object->titleAlertInputText().trimmed();
    const std::optional<QString> title = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    object->setTitle(title);
    if (m_callbacks.toggleFavorite)
        m_callbacks.toggleFavorite(true, title);
}

void QRDetailView::copyContentAction()
{
    QRDetailViewObject *object = viewObject();
    object->setSuccessTrigger(object->successTrigger() + 1);
    platform::Pasteboard::general().setString(object->url());
    object->setIsPresentedCopiedAlert(true);
    send("QRDetailAction.copy");
}

void QRDetailView::openLinkAction()
{
    QRDetailViewObject *object = viewObject();
    const auto url = platform::URL::fromString(object->url());
    if (!url) {
        object->setIsPresentedOpenURLErrorResult(true);
        object->setErrorTrigger(object->errorTrigger() + 1);
        return;
    }
    // Started now, answered whenever the presenter knows; the screen may be gone by then.
    QPointer<QRDetailViewObject> target(object);
    platform::MainQueue::async([open = m_callbacks.openURL, url = *url, target] {
        const auto answer = [target](bool opened) {
            if (opened || !target)
                return;
            target->setIsPresentedOpenURLErrorResult(true);
            target->setErrorTrigger(target->errorTrigger() + 1);
        };
        if (open)
            open(url, answer);
        else
            answer(false);
    });
    send("QRDetailAction.open");
}

void QRDetailView::shareAction()
{
    m_shareLink->setItem(viewObject()->url());
    send("QRDetailAction.share");
    m_shareLink->present();
}

void QRDetailView::addToLiveActivityAction()
{
    if (!offersLiveActivity())
        return;
    QRDetailViewObject *object = viewObject();
    QPointer<QRDetailViewObject> target(object);
    platform::MainQueue::async([target] {
        if (target)
            target->requestLiveActivity();
    });
    object->setSuccessTrigger(object->successTrigger() + 1);
    object->setIsPresentedActivityAlert(true);
    send("QRDetailAction.liveActivity");
}

void QRDetailView::saveImageAction()
{
    QRDetailViewObject *object = viewObject();
    QPointer<QRDetailViewObject> target(object);
    const QImage image = object->qrImage();
    platform::PhotoLibrary::shared().saveImage(image, [target, image](std::optional<platform::PhotoLibraryError> error) {
        if (target)
            target->saveCompleted(image, error, nullptr);
    });
    send("QRDetailAction.saveImage");
}

void QRDetailView::exportPNG(const QUrl &folder)
{
    if (const auto url = platform::URL::fromString(folder.toString()))
        exportPNG(*url);
}

void QRDetailView::exportPNG(const platform::URL &folder)
{
    // The desktop's stand-in for security-scoped access: a local folder that exists.
    if (!folder.isFileURL() || !QFileInfo(folder.toLocalFile()).isDir())
        return;
    QRDetailViewObject *object = viewObject();
    const QString name = object->title() ? fileNameFromTitle(*object->title()) : platform::makeUUIDString();
    const QString path = QDir(folder.toLocalFile()).filePath(name + QStringLiteral(".png"));
    const QImage image = object->qrImage();
    if (!image.isNull()) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
            platform::print(QStringLiteral("Failed to export"));
            object->setIsPresentedSaveErrorResult(true);
            return;
        }
    }
    object->setIsPresentedSavedResult(true);
}

} // namespace screens
