#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>

namespace platform {

// A user-defaults store kept in one property-list file. Every read looks at the file again when it changed on disk,
// so a value written by another program is seen at the next read; every write replaces the file atomically.
class UserDefaults {
public:
    // The program's own defaults, under $XDG_CONFIG_HOME/vellumo/<program>.plist.
    static UserDefaults &standard();
    // A suite by name; the app-group suite lives in the app-group container. Empty when it cannot be placed.
    static std::shared_ptr<UserDefaults> suite(const QString &suiteName);

    explicit UserDefaults(QString filePath);

    QVariant object(const QString &key) const; // invalid QVariant when absent
    void set(const QVariant &value, const QString &key);
    void removeObject(const QString &key);
    QVariantMap dictionaryRepresentation() const;

    bool boolValue(const QString &key) const;
    qint64 integer(const QString &key) const;
    QString string(const QString &key) const;

    QString filePath() const { return m_path; }

    // The program name used for the standard defaults ("vellumo", "sendlet", ...).
    static void setProgramName(const QString &name);
    static QString programName();
    // Points the standard defaults at another file (tests).
    static void resetStandard(const QString &filePath = {});

private:
    void reloadIfChanged() const;

    QString m_path;
    mutable std::recursive_mutex m_mutex;
    mutable QVariantMap m_values;
    mutable qint64 m_loadedStamp = -2;
    mutable qint64 m_loadedSize = -2; // inode and size of the file read
};

} // namespace platform
