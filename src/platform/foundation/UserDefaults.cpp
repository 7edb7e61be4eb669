/*
 * Keeps defaults stores, each backed by one property-list file. registryMutex guards the program
 * name, the lazily built standard store and the suite registry. The registry hands the same object
 * to every caller of a path while one is alive. Each store caches the file's dictionary, reloads
 * it when the file's stamp or identity changes, and writes the whole dictionary back on every set.
 */
#include "UserDefaults.h"

#include "AppGroup.h"
#include "Console.h"
#include "PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <map>

#include <sys/stat.h>

namespace platform {
namespace {

std::mutex registryMutex;
QString &programNameStorage()
{
    static QString name = QStringLiteral("vellumo");
    return name;
}

QString configFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/vellumo");
}

std::unique_ptr<UserDefaults> &standardStorage()
{
    static std::unique_ptr<UserDefaults> standard;
    return standard;
}

std::map<QString, std::weak_ptr<UserDefaults>> &suites()
{
    static std::map<QString, std::weak_ptr<UserDefaults>> registry;
    return registry;
}

} // namespace

UserDefaults::UserDefaults(QString filePath)
    : m_path(std::move(filePath))
{
}

UserDefaults &UserDefaults::standard()
{
    std::lock_guard lock(registryMutex);
    auto &standard = standardStorage();
    if (!standard)
        standard = std::make_unique<UserDefaults>(configFolder() + QLatin1Char('/') + programNameStorage() +
                                                  QStringLiteral(".plist"));
    return *standard;
}

void UserDefaults::resetStandard(const QString &filePath)
{
    std::lock_guard lock(registryMutex);
    standardStorage() = filePath.isEmpty() ? nullptr : std::make_unique<UserDefaults>(filePath);
}

std::shared_ptr<UserDefaults> UserDefaults::suite(const QString &suiteName)
{
    QString path;
    if (suiteName.startsWith(QLatin1String("group."))) {
        const auto container = appGroupContainer(suiteName);
        if (!container)
            return nullptr;
        path = *container + QStringLiteral("/Library/Preferences/") + suiteName + QStringLiteral(".plist");
    } else {
        path = configFolder() + QLatin1Char('/') + suiteName + QStringLiteral(".plist");
    }
    std::lock_guard lock(registryMutex);
    // The registry holds weak pointers, so a suite lives only while some caller holds it, and an
    // expired entry is replaced by a new store for the same path.
    auto &weak = suites()[path];
    if (auto existing = weak.lock())
        return existing;
    auto created = std::make_shared<UserDefaults>(path);
    weak = created;
    return created;
}

void UserDefaults::setProgramName(const QString &name)
{
    std::lock_guard lock(registryMutex);
    programNameStorage() = name;
    // The standard store is dropped so the next standard() call builds it under the new name.
    standardStorage().reset();
}

QString UserDefaults::programName()
{
    std::lock_guard lock(registryMutex);
    return programNameStorage();
}

void UserDefaults::reloadIfChanged() const
{
    // Writes replace the file by renaming, so a new inode (or stamp) means another writer was here.
    struct stat info {};
    const QByteArray path = QFile::encodeName(m_path);
    const bool exists = ::stat(path.constData(), &info) == 0;
    // The stamp is the modification time in nanoseconds, and the identity mixes the inode with the
    // size. Both are -1 for a missing file, unlike the initial -2, so the first read always
    // reloads.
    const qint64 stamp = exists ? qint64(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec : -1;
    const qint64 identity = exists ? qint64(info.st_ino) ^ (qint64(info.st_size) << 32) : -1;
    if (stamp == m_loadedStamp && identity == m_loadedSize)
        return;
    m_loadedStamp = stamp;
    m_loadedSize = identity;
    if (!exists) {
        m_values.clear();
        return;
    }
    // A file that exists but cannot be read or parsed leaves the values from the last good read in
    // place.
    if (auto values = readPropertyListFile(m_path))
        m_values = *values;
}

QVariant UserDefaults::object(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    reloadIfChanged();
    return m_values.value(key);
}

void UserDefaults::set(const QVariant &value, const QString &key)
{
    std::lock_guard lock(m_mutex);
    // Reloading first merges in what another writer put in the file, since the whole dictionary is
    // written back.
    reloadIfChanged();
    if (!value.isValid())
        m_values.remove(key);
    else
        m_values.insert(key, toPropertyList(value));
    if (!writePropertyListFile(m_path, m_values))
        print(QStringLiteral("Could not write defaults to ") + m_path);
    // Forces the next access to re-read the file, so the stamp of this write is picked up.
    m_loadedStamp = -2;
}

void UserDefaults::removeObject(const QString &key)
{
    set(QVariant(), key);
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    std::lock_guard lock(m_mutex);
    reloadIfChanged();
    return m_values;
}

bool UserDefaults::boolValue(const QString &key) const
{
    const QVariant v = object(key);
    if (auto b = propertyListAs<bool>(v))
        return *b;
    // A number other than 0 or 1 still counts: 2 is true here, though propertyListAs<bool> gives
    // none for it.
    if (auto d = propertyListAs<double>(v))
        return *d != 0;
    return false;
}

qint64 UserDefaults::integer(const QString &key) const
{
    const QVariant v = object(key);
    if (auto i = propertyListAs<qint64>(v))
        return *i;
    // A fractional real is truncated, so 3.7 gives 3.
    if (auto d = propertyListAs<double>(v))
        return qint64(*d);
    return 0;
}

QString UserDefaults::string(const QString &key) const
{
    return propertyListAs<QString>(object(key)).value_or(QString());
}

} // namespace platform
