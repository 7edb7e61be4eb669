#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace platform {

// A bundle: a folder of resources with an information dictionary. The programs' main bundle is the folder of the
// executable; its resource folder is ../share/vellumo beside it, in the build tree and once installed.
class Bundle {
public:
    Bundle() = default;
    Bundle(QString bundlePath, std::optional<QString> resourcePath, QVariantMap infoDictionary, bool hasInfo = true);

    static const Bundle &main();
    // Opens the bundle folder at path; empty when there is no folder.
    static std::optional<Bundle> open(const QString &path);
    // The bundle of the binary that holds the code at address (found through a symbol of it): its folder, with
    // ../share/vellumo as its resources where that exists.
    static Bundle containing(const void *address);
    // The information dictionary built into this program.
    static QVariantMap builtInInfoDictionary();

    QString bundlePath() const { return m_bundlePath; }
    std::optional<QString> resourcePath() const { return m_resourcePath; }
    std::optional<QVariantMap> infoDictionary() const;
    // A resource file of the bundle, when present.
    std::optional<QString> pathForResource(const QString &name) const;

    // Information texts; "Error" when absent or not text.
    QString bundleName() const;
    QString displayName() const;
    QString appVersion() const;
    QString appBuild() const;
    QString infoText(const QString &key) const;
    // The name for the folders and files the program makes: its bundle name, else the executable's.
    QString programName() const;

private:
    QString m_bundlePath;
    std::optional<QString> m_resourcePath;
    QVariantMap m_info;
    bool m_hasInfo = false;
};

} // namespace platform
