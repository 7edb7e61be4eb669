/*
 * Implements the watch session as one process-wide object whose delegate, activation state and
 * last accepted context sit behind one mutex. Pairing and delivery go to a replaceable backend, by
 * default the companion folder in the app-group container. A context update is refused before
 * activation, is handed to the backend first, and is kept only when the backend accepts it. The
 * folder backend counts an existing folder as paired and writes the context as compact JSON
 * through writePrivateFile.
 */
#include "WatchSession.h"

#include "platform/foundation/AppGroup.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/foundation/SharedService.h"
#include "platform/runtime/MainQueue.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {
namespace {

using SharedBackend = SharedService<WCSession::Backend, WatchCompanionFolder>;

// Looked up on every call, so a backend given to setBackend serves the very next call.
std::shared_ptr<WCSession::Backend> backend()
{
    return SharedBackend::get();
}

// Empty when there is no app-group container; even when a path is returned, the folder itself may
// not exist.
std::optional<QString> companionFolder()
{
    const std::optional<QString> group = appGroupContainer();
    if (!group)
        return std::nullopt;
    return QDir(*group).filePath(WatchCompanionFolder::folderName());
}

} // namespace

bool WCSession::isSupported()
{
    return backend()->isSupported();
}

WCSession &WCSession::defaultSession()
{
    static WCSession session;
    return session;
}

std::shared_ptr<WCSession::Backend> WCSession::setBackend(std::shared_ptr<Backend> backend)
{
    return SharedBackend::replace(std::move(backend));
}

void WCSession::setDelegate(WCSessionDelegate *delegate)
{
    std::lock_guard lock(m_mutex);
    m_delegate = delegate;
}

WCSessionDelegate *WCSession::delegate() const
{
    std::lock_guard lock(m_mutex);
    return m_delegate;
}

void WCSession::activate()
{
    {
        std::lock_guard lock(m_mutex);
        m_state = activated;
    }
    // Captures the default session, the only instance because the constructor is private. The
    // delegate is read when the work runs, so a delegate set between activate and that turn is the
    // one told.
    MainQueue::async([this] {
        if (WCSessionDelegate *current = delegate())
            current->activationDidComplete(*this, activated, QString());
    });
}

WCSession::ActivationState WCSession::activationState() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

bool WCSession::isPaired() const
{
    return backend()->isPaired();
}

std::optional<QString> WCSession::updateApplicationContext(const QVariantMap &applicationContext)
{
    // The state is read under the lock, which is released again before the backend is called, so
    // delivery never runs while the mutex is held.
    if (activationState() != activated)
        return QStringLiteral("The watch session has not been activated.");
    // On refusal the previously accepted context stays what applicationContext returns.
    if (std::optional<QString> error = backend()->deliver(applicationContext))
        return error;
    std::lock_guard lock(m_mutex);
    m_context = applicationContext;
    return std::nullopt;
}

QVariantMap WCSession::applicationContext() const
{
    std::lock_guard lock(m_mutex);
    return m_context;
}

void WCSession::resetForTesting()
{
    std::lock_guard lock(m_mutex);
    m_delegate = nullptr;
    m_state = notActivated;
    m_context.clear();
}

bool WatchCompanionFolder::isPaired() const
{
    const std::optional<QString> folder = companionFolder();
    return folder && QFileInfo(*folder).isDir();
}

QByteArray WatchCompanionFolder::encode(const QVariantMap &applicationContext)
{
    QJsonObject object;
    for (auto it = applicationContext.constBegin(); it != applicationContext.constEnd(); ++it) {
        // Byte arrays are stored as base64 text; every other value goes through
        // QJsonValue::fromVariant.
        if (it.value().typeId() == QMetaType::QByteArray)
            object.insert(it.key(), QString::fromLatin1(it.value().toByteArray().toBase64()));
        else
            object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QString> WatchCompanionFolder::deliver(const QVariantMap &applicationContext)
{
    const std::optional<QString> folder = companionFolder();
    // Checked again at delivery rather than left to isPaired, so a folder removed in the meantime
    // is reported as not paired.
    if (!folder || !QFileInfo(*folder).isDir())
        return QStringLiteral("The watch is not paired.");
    QString error;
    if (!writePrivateFile(QDir(*folder).filePath(contextFileName()), encode(applicationContext), &error))
        return error;
    return std::nullopt;
}

std::optional<QString> WatchSessionRecorder::deliver(const QVariantMap &applicationContext)
{
    // A set refusal is returned without recording anything, so the session keeps its old context.
    if (refusal)
        return refusal;
    delivered.push_back(applicationContext);
    return std::nullopt;
}

} // namespace platform
