/*
 * Backs the share sheet for one URL. A private ActivityItem adapts the controller to the
 * ShareSheetItem interface the sheet draws: it forwards each call and turns a failed save or open
 * into a reportFailure message. The controller does the work. Copy puts the URL on the pasteboard,
 * save writes the file's bytes or the link's text through writeChosenFile, and open hands the URL
 * to the shared URLOpener. A successful action closes the sheet through setPresented(false).
 */
#include "ActivityViewController.h"

#include "Pasteboard.h"
#include "platform/foundation/ChosenFile.h"
#include "platform/foundation/Console.h"
#include "platform/services/URLOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace platform {

namespace {
// A shared file is copied whole; anything bigger than this is not ours to copy.
constexpr qint64 maximumCopySize = 256 * 1024 * 1024;

// The controller's item as the share sheet takes it; the controller does the work.
class ActivityItem final : public ShareSheetItem {
public:
    // The item is parented to the controller, so it is deleted with it.
    explicit ActivityItem(UIActivityViewController *controller)
        : ShareSheetItem(controller)
        , m_controller(controller)
    {
        // Relays the controller's signal so that bindings on the item's isPresented update too.
        connect(controller, &UIActivityViewController::isPresentedChanged, this, &ShareSheetItem::isPresentedChanged);
    }

    QString item() const override { return m_controller->item(); }
    bool canOpen() const override { return m_controller->canOpen(); }
    bool isPresented() const override { return m_controller->isPresented(); }
    void setPresented(bool presented) override { m_controller->setPresented(presented); }
    QUrl suggestedFileURL() const override { return m_controller->suggestedFileURL(); }
    void copyItem() override { m_controller->copyItem(); }
    bool saveItem(const QString &fileOrFileURL) override
    {
        if (m_controller->saveItem(fileOrFileURL))
            return true;
        // The controller only prints the reason to the console; this is the message the sheet can
        // show.
        reportFailure(QStringLiteral("Could not save the file"));
        return false;
    }
    void openItem() override
    {
        // The opener answers later; the QPointer keeps the callback from reaching an item
        // destroyed in the meantime.
        QPointer<ActivityItem> self(this);
        m_controller->openItem([self](bool opened) {
            if (self && !opened)
                self->reportFailure(QStringLiteral("No application could open it"));
        });
    }

private:
    UIActivityViewController *m_controller;
};
} // namespace

UIActivityViewController::UIActivityViewController(const URL &activityItem, QObject *parent)
    : UIViewController(parent)
    , m_item(activityItem)
    , m_shareItem(new ActivityItem(this))
{
    // isPresented has no signal of its own, so it is announced on each
    // presentedViewControllerChanged of the base.
    connect(this, &UIViewController::presentedViewControllerChanged, this, &UIActivityViewController::isPresentedChanged);
}

QString UIActivityViewController::item() const
{
    return m_item.isFileURL() ? QFileInfo(m_item.toLocalFile()).fileName() : m_item.absoluteString();
}

void UIActivityViewController::setPresented(bool presented)
{
    // setPresented(true) does nothing, and false does nothing on a controller that is not
    // presented.
    if (!presented && isPresented())
        dismiss(true);
}

QUrl UIActivityViewController::suggestedFileURL() const
{
    // Falls back to the home folder when Qt reports no Documents folder. A link is suggested as a
    // text file because saveItem writes it as text.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString name = m_item.isFileURL() ? QFileInfo(m_item.toLocalFile()).fileName()
                                            : QStringLiteral("Shared Link.txt");
    return QUrl::fromLocalFile(folder + QLatin1Char('/') + name);
}

void UIActivityViewController::copyItem()
{
    Pasteboard::general().setURL(m_item);
    setPresented(false);
}

bool UIActivityViewController::saveItem(const QString &fileOrFileURL)
{
    const QUrl asURL(fileOrFileURL);
    // A link is saved as its text in UTF-8; for a file URL this is replaced by the file's contents
    // below.
    QByteArray bytes = m_item.absoluteString().toUtf8();
    if (m_item.isFileURL()) {
        QFile source(m_item.toLocalFile());
        // An oversize file fails like an unreadable one, before readAll would load more than 256
        // MiB into memory.
        if (!source.open(QIODevice::ReadOnly) || source.size() > maximumCopySize) {
            print(QStringLiteral("Cannot read %1").arg(source.fileName()));
            return false;
        }
        bytes = source.readAll();
    }
    QString error;
    if (!writeChosenFile(asURL.isLocalFile() ? asURL.toLocalFile() : fileOrFileURL, bytes, &error)) {
        print(error);
        return false;
    }
    // The sheet closes only after a successful write, so after a failure the user can still pick
    // another place.
    setPresented(false);
    return true;
}

void UIActivityViewController::openItem(std::function<void(bool opened)> done)
{
    // The opener may answer after the controller is gone: self guards setPresented, while done
    // still runs either way.
    QPointer<UIActivityViewController> self(this);
    URLOpener::shared().open(m_item, [self, done = std::move(done)](bool opened) {
        if (self && opened)
            self->setPresented(false);
        if (done)
            done(opened);
    });
}

} // namespace platform
