/*
 * Shows each activity as a resident desktop notification through the freedesktop Notifications
 * service on a named D-Bus connection. request sends Notify asynchronously and keeps the record in
 * m_pending until the reply arrives. The reply either lists the entry, with its notification id
 * and the replying service's unique name, in the shared list file, or closes the notification at
 * once if end came first. end closes a listed notification by id, ClosedListener drops entries
 * whose notification the service reports closed, and liveEntries drops entries owned by a service
 * that no longer runs.
 */
#include "NotificationActivityCenter.h"

#include "ActivityPresentation.h"
#include "platform/foundation/AppGroup.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Identifiers.h"
#include "platform/runtime/MainQueue.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>

#include <algorithm>

namespace {

// The "image-data" hint: raw RGBA pixels, (iiibiiay).
struct NotificationImageData {
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;
};

// The field order must match the (iiibiiay) signature the image-data hint uses.
QDBusArgument &operator<<(QDBusArgument &argument, const NotificationImageData &image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha << image.bitsPerSample
             << image.channels << image.data;
    argument.endStructure();
    return argument;
}

// qDBusRegisterMetaType needs both operators, even though the code here only sends the struct.
const QDBusArgument &operator>>(const QDBusArgument &argument, NotificationImageData &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> image.bitsPerSample >>
        image.channels >> image.data;
    argument.endStructure();
    return argument;
}

} // namespace

// The macro is placed at global scope, where Q_DECLARE_METATYPE must go, so that
// QVariant::fromValue in imageHint can carry the struct.
Q_DECLARE_METATYPE(NotificationImageData)

namespace platform {
namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
// Ten seconds per D-Bus call. A timeout reaches the finished handlers as an error reply.
constexpr int callTimeoutMs = 10000;

QString unavailable(const QString &reason)
{
    return QStringLiteral("Live Activities are not available: ") + reason;
}

QVariant imageHint(const QImage &image)
{
    // Converting to RGBA8888 makes the bytes agree with the struct's defaults: alpha, eight bits
    // per sample and four channels. For example, a 10×4 image gives width 10, height 4, rowStride
    // 40 and 160 bytes of data.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    NotificationImageData data;
    data.width = rgba.width();
    data.height = rgba.height();
    data.rowStride = int(rgba.bytesPerLine());
    data.data = QByteArray(reinterpret_cast<const char *>(rgba.constBits()), rgba.sizeInBytes());
    return QVariant::fromValue(data);
}

// Hears the service's NotificationClosed signal and drops the activity whose notification went away.
class ClosedListener : public QObject {
    Q_OBJECT
public:
    ClosedListener(std::shared_ptr<ActivityListFile> list, QString connectionName)
        : m_list(std::move(list)), m_connectionName(std::move(connectionName))
    {
    }

public slots:
    void notificationClosed(uint id, uint /*reason*/)
    {
        // The entry must match both the id and the current owner of the service name, because ids
        // handed out by an earlier service instance can repeat. With no bus interface the sender
        // is empty, and only entries with an empty server could match.
        const QString sender = QDBusConnection(m_connectionName).interface()
                                   ? QDBusConnection(m_connectionName).interface()->serviceOwner(service).value()
                                   : QString();
        // Reads and rewrites the same list the centre uses, through the shared ActivityListFile,
        // and writes only when something was removed.
        auto entries = m_list->read();
        const auto before = entries.size();
        std::erase_if(entries, [&](const ActivityListFile::Entry &entry) {
            return entry.notificationID == id && entry.server == sender;
        });
        if (entries.size() != before)
            m_list->write(entries);
    }

private:
    std::shared_ptr<ActivityListFile> m_list;
    QString m_connectionName;
};

} // namespace

NotificationActivityCenter::NotificationActivityCenter(const QDBusConnection &connection,
                                                       std::optional<QString> listPath)
    : m_connectionName(connection.name())
    , m_list(std::make_shared<ActivityListFile>(std::move(listPath)))
{
    // Registers the D-Bus marshalling of the image struct once per process. The function-local
    // static makes the registration run only once, even across threads.
    static const int registered = [] {
        qDBusRegisterMetaType<NotificationImageData>();
        return 0;
    }();
    Q_UNUSED(registered);
    // The listener is parented to the application when there is one, so either the destructor or
    // the application deletes it. QPointer turns the destructor's delete into a delete of null if
    // the application already deleted it.
    auto *listener = new ClosedListener(m_list, m_connectionName);
    if (QCoreApplication::instance())
        listener->setParent(QCoreApplication::instance());
    m_listener = listener;
    QDBusConnection bus = this->connection();
    // Without a connection nothing listens, so notifications the user closes are not noticed and
    // their entries stay in the list.
    if (bus.isConnected())
        bus.connect(service, objectPath, interfaceName, QStringLiteral("NotificationClosed"), listener,
                    SLOT(notificationClosed(uint, uint)));
}

NotificationActivityCenter::~NotificationActivityCenter()
{
    delete m_listener.data();
}

std::optional<QString> NotificationActivityCenter::defaultListPath()
{
    const auto container = appGroupContainer();
    // With no app-group container the list lives only in memory, so activities do not outlive the
    // process.
    if (!container)
        return std::nullopt;
    return *container + QLatin1Char('/') + QString::fromLatin1(listFileName);
}

QDBusConnection NotificationActivityCenter::connection() const
{
    return QDBusConnection(m_connectionName);
}

QString NotificationActivityCenter::serverOwner() const
{
    QDBusConnection bus = connection();
    if (!bus.isConnected() || !bus.interface())
        return {};
    // When the name has no owner, the reply is invalid and the result is an empty name.
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(service);
    return owner.isValid() ? owner.value() : QString();
}

bool NotificationActivityCenter::areActivitiesEnabled()
{
    // A running service counts. Otherwise the bus must list the service as activatable, meaning it
    // can start the service on demand.
    if (!serverOwner().isEmpty())
        return true;
    QDBusConnection bus = connection();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<QStringList> startable = bus.interface()->activatableServiceNames();
    return startable.isValid() && startable.value().contains(service);
}

std::vector<ActivityListFile::Entry> NotificationActivityCenter::liveEntries()
{
    auto entries = m_list->read();
    const QString owner = serverOwner();
    const auto before = entries.size();
    std::erase_if(entries, [&](const ActivityListFile::Entry &entry) {
        // With no owner, every entry goes. For example, entries A on :1.5 and B on :1.9 with owner
        // :1.9 leave only B. The file is rewritten only when something was dropped.
        return owner.isEmpty() || entry.server != owner;
    });
    if (entries.size() != before)
        m_list->write(entries);
    return entries;
}

std::vector<ActivityRecord> NotificationActivityCenter::activities(const QString &attributesType)
{
    std::vector<ActivityRecord> result;
    for (const auto &entry : liveEntries()) {
        if (entry.record.attributesType == attributesType)
            result.push_back(entry.record);
    }
    // Pending requests not yet ended are appended after the listed entries, so activities()
    // already reports a request whose Notify has not been answered.
    for (const PendingRequest &pending : *m_pending) {
        if (!pending.ended && pending.record.attributesType == attributesType)
            result.push_back(pending.record);
    }
    return result;
}

void NotificationActivityCenter::end(const QString &activityID, const std::optional<ActivityContentData> &,
                                     ActivityDismissalPolicy, EndCompletion completion)
{
    // finish posts the completion to the main queue, so the completion never runs inside end
    // itself.
    auto finish = [completion = std::move(completion)] {
        if (completion)
            MainQueue::async(completion);
    };
    // Not shown yet: it goes once the service answers, and no one waits for that.
    for (PendingRequest &pending : *m_pending) {
        // Marking the request ended makes the Notify reply handler close the notification instead
        // of listing it.
        if (pending.record.id == activityID && !pending.ended) {
            pending.ended = true;
            finish();
            return;
        }
    }
    auto entries = liveEntries();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const ActivityListFile::Entry &entry) { return entry.record.id == activityID; });
    // An unknown id, or one already gone, completes at once without any D-Bus call.
    if (found == entries.end()) {
        finish();
        return;
    }
    const uint notificationID = found->notificationID;
    entries.erase(found);
    // The entry leaves the file before CloseNotification is sent, so even if the call fails,
    // activities() no longer reports the activity.
    m_list->write(entries);

    QDBusMessage close = QDBusMessage::createMethodCall(service, objectPath, interfaceName,
                                                        QStringLiteral("CloseNotification"));
    close << notificationID;
    auto *watcher = new QDBusPendingCallWatcher(connection().asyncCall(close, callTimeoutMs));
    // The watcher is its own context object and deletes itself. The completion waits for the
    // service's answer, whether it is a success or an error.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [finish](QDBusPendingCallWatcher *self) {
        self->deleteLater();
        finish();
    });
}

void NotificationActivityCenter::request(const QString &attributesType, const QJsonObject &attributes,
                                         const ActivityContentData &content, std::optional<ActivityPushType> pushType,
                                         RequestCompletion completion)
{
    auto answer = [completion](RequestResult result) {
        if (completion)
            MainQueue::async([completion, result = std::move(result)] { completion(result); });
    };
    // A push type is refused before the bus is checked, so it fails even when no bus is available.
    if (pushType) {
        answer(ActivityError{unavailable(QStringLiteral("push updates need a server, and there is none"))});
        return;
    }
    QDBusConnection bus = connection();
    if (!bus.isConnected()) {
        answer(ActivityError{unavailable(QStringLiteral("there is no session bus to reach a notification service"))});
        return;
    }

    ActivityRecord record{makeUUIDString(), attributesType, attributes, content};
    const QString appName = Bundle::main().displayName();
    // Without a registered presenter, the summary is the app's display name, with no body and no
    // image.
    ActivityPresentation presentation = presentActivity(record).value_or(ActivityPresentation{appName, {}, {}});
    // resident keeps the notification on screen after an action is invoked. An urgency byte of 1
    // means normal in the Notifications specification.
    QVariantMap hints{{QStringLiteral("resident"), true}, {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    const QString desktopEntry = QGuiApplication::desktopFileName();
    if (!desktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), desktopEntry);
    if (!presentation.image.isNull())
        hints.insert(QStringLiteral("image-data"), imageHint(presentation.image));

    QDBusMessage notify = QDBusMessage::createMethodCall(service, objectPath, interfaceName, QStringLiteral("Notify"));
    // Notify takes, in this order: app name, the id to replace (0 asks for a new notification),
    // icon, summary, body, actions, hints and timeout.
    notify << appName << uint(0) << QString() << presentation.summary << presentation.body << QStringList()
           << hints << int(0); // 0: never expires
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(notify, callTimeoutMs));
    // The record is queued before the reply can arrive, so activities() and end() see it while
    // waiting. The handler captures the list and the pending vector by shared pointer, so it stays
    // valid even if the centre is destroyed first.
    m_pending->push_back({record});
    auto list = m_list;
    auto pending = m_pending;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [answer, list, pending, record, connectionName = m_connectionName](QDBusPendingCallWatcher *self) {
                         self->deleteLater();
                         bool endedMeanwhile = false;
                         const auto mine = std::find_if(pending->begin(), pending->end(), [&](const PendingRequest &p) {
                             return p.record.id == record.id;
                         });
                         if (mine != pending->end()) {
                             endedMeanwhile = mine->ended;
                             // The pending record is removed before the reply is checked, so a
                             // failed Notify leaves no trace of the activity.
                             pending->erase(mine);
                         }
                         const QDBusMessage reply = self->reply();
                         // An error reply, or a reply without the id argument, fails the request
                         // with the D-Bus error's message, for example a timeout after
                         // callTimeoutMs.
                         if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                             answer(ActivityError{unavailable(self->error().message())});
                             return;
                         }
                         const uint notificationID = reply.arguments().constFirst().toUInt();
                         // Ended while waiting: the notification is closed with no watcher and is
                         // never listed, yet the caller still receives the record as a success.
                         if (endedMeanwhile) {
                             QDBusMessage close = QDBusMessage::createMethodCall(
                                 service, objectPath, interfaceName, QStringLiteral("CloseNotification"));
                             close << notificationID;
                             QDBusConnection(connectionName).asyncCall(close, callTimeoutMs);
                         } else {
                             // The file is re-read just before appending, so entries written
                             // meanwhile by the listener or by another run are kept.
                             auto entries = list->read();
                             // reply.service() is the sender's unique name, which serverOwner()
                             // and the listener later compare against.
                             entries.push_back({record, notificationID, reply.service()});
                             list->write(entries);
                         }
                         answer(record);
                     });
}

} // namespace platform

#include "NotificationActivityCenter.moc"
