/*
 * Describes a program folder: where it is, where its resources live and what its information
 * dictionary holds. The main bundle reads the dictionary compiled into the program. Bundles opened
 * by path read Info.json from their folder, and bundles found by address carry none. The text
 * accessors then answer from that dictionary.
 */
#include "Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <dlfcn.h>

namespace platform {

Bundle::Bundle(QString bundlePath, std::optional<QString> resourcePath, QVariantMap infoDictionary, bool hasInfo)
    : m_bundlePath(std::move(bundlePath))
    , m_resourcePath(std::move(resourcePath))
    , m_info(std::move(infoDictionary))
    , m_hasInfo(hasInfo)
{
}

QVariantMap Bundle::builtInInfoDictionary()
{
    // Each program compiles its own information into the resource ":/bundle/Info.json".
    QFile file(QStringLiteral(":/bundle/Info.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
}

const Bundle &Bundle::main()
{
    // Built once, on the first call. The folder is the executable's when an application object
    // exists, else the working directory.
    static const Bundle bundle = [] {
        const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                            : QDir::currentPath();
        const QString resources = QDir::cleanPath(folder + QStringLiteral("/../share/vellumo"));
        const QVariantMap info = builtInInfoDictionary();
        // The dictionary counts as present only when it has entries.
        return Bundle(folder, QFileInfo(resources).isDir() ? std::optional<QString>(resources) : std::nullopt, info,
                      !info.isEmpty());
    }();
    return bundle;
}

Bundle Bundle::containing(const void *address)
{
    Dl_info info{};
    // dladdr names the loaded file that holds the address, and that file's folder becomes the
    // bundle path.
    if (::dladdr(address, &info) && info.dli_fname) {
        const QString folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
        const QString resources = QDir::cleanPath(folder + QStringLiteral("/../share/vellumo"));
        return Bundle(folder, QFileInfo(resources).isDir() ? std::optional<QString>(resources) : std::nullopt, {},
                      false);
    }
    return Bundle(QDir::currentPath(), std::nullopt, {}, false);
}

std::optional<Bundle> Bundle::open(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return std::nullopt;
    const QString folder = info.absoluteFilePath();
    QVariantMap dictionary;
    bool hasInfo = false;
    QFile file(folder + QStringLiteral("/Info.json"));
    if (file.open(QIODevice::ReadOnly)) {
        dictionary = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
        // Set as soon as the file opens, so unparsable JSON still counts as present, with an empty
        // map.
        hasInfo = true;
    }
    return Bundle(folder, folder, dictionary, hasInfo);
}

std::optional<QVariantMap> Bundle::infoDictionary() const
{
    if (!m_hasInfo)
        return std::nullopt;
    return m_info;
}

std::optional<QString> Bundle::pathForResource(const QString &name) const
{
    // Resources are looked up in the resource folder, else in the bundle folder itself; a name
    // that doesn't exist there gives nothing.
    const QString base = m_resourcePath.value_or(m_bundlePath);
    const QString path = base + QLatin1Char('/') + name;
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

QString Bundle::infoText(const QString &key) const
{
    const auto info = infoDictionary();
    if (!info)
        return QStringLiteral("Error");
    const QVariant value = info->value(key);
    // A missing key or a non-string value, such as a number, also gives "Error".
    if (value.typeId() != QMetaType::QString)
        return QStringLiteral("Error");
    return value.toString();
}

QString Bundle::bundleName() const { return infoText(QStringLiteral("CFBundleName")); }
QString Bundle::displayName() const { return infoText(QStringLiteral("CFBundleDisplayName")); }
QString Bundle::appVersion() const { return infoText(QStringLiteral("CFBundleShortVersionString")); }
QString Bundle::appBuild() const { return infoText(QStringLiteral("CFBundleVersion")); }

QString Bundle::programName() const
{
    // Reads the stored map directly, so a missing or empty name falls back to the application
    // name, even for bundles without information.
    const QString name = m_info.value(QStringLiteral("CFBundleName")).toString();
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

} // namespace platform
