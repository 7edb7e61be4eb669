#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

// Property-list values are QVariants of these types only: bool, qint64, double, QString, QByteArray, QDateTime,
// QVariantList, QVariantMap. The conversions follow the platform's bridging: a number of 0 or 1 serves as a
// Boolean, a Boolean as a number, a whole real as an integer; a text never converts to anything else.
QVariant toPropertyList(const QVariant &value);

template <typename T>
std::optional<T> propertyListAs(const QVariant &value);

template <> std::optional<bool> propertyListAs<bool>(const QVariant &value);
template <> std::optional<qint64> propertyListAs<qint64>(const QVariant &value);
template <> std::optional<double> propertyListAs<double>(const QVariant &value);
template <> std::optional<QString> propertyListAs<QString>(const QVariant &value);
template <> std::optional<QByteArray> propertyListAs<QByteArray>(const QVariant &value);
template <> std::optional<QDateTime> propertyListAs<QDateTime>(const QVariant &value);
template <> std::optional<QVariantList> propertyListAs<QVariantList>(const QVariant &value);
template <> std::optional<QVariantMap> propertyListAs<QVariantMap>(const QVariant &value);

// XML property-list files, written atomically. A file larger than the bound or nested deeper than any of ours is
// not read.
inline constexpr qint64 maxPropertyListFileSize = 16 * 1024 * 1024;
std::optional<QVariantMap> readPropertyListFile(const QString &path);
std::optional<QVariantMap> readPropertyList(const QByteArray &bytes);
bool writePropertyListFile(const QString &path, const QVariantMap &dictionary);

} // namespace platform
