/*
 * Stores the activity list as a JSON array with one object per entry, or holds it in a vector when
 * no path was given. toJSON and fromJSON map each entry to and from an object. read parses the
 * whole file on each call, and write replaces it whole, so callers read, edit the vector and write
 * it back.
 */
#include "ActivityListFile.h"

#include "platform/foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace platform {
namespace {

QJsonObject toJSON(const ActivityListFile::Entry &entry)
{
    const ActivityRecord &record = entry.record;
    QJsonObject object{{QStringLiteral("id"), record.id},
                       {QStringLiteral("type"), record.attributesType},
                       {QStringLiteral("attributes"), record.attributes},
                       {QStringLiteral("state"), record.content.state},
                       {QStringLiteral("relevanceScore"), record.content.relevanceScore},
                       {QStringLiteral("notification"), qint64(entry.notificationID)},
                       {QStringLiteral("server"), entry.server}};
    // The stale date is written only when present, in UTC with milliseconds, so an activity that
    // never goes stale has no staleDate key at all.
    if (record.content.staleDate)
        object.insert(QStringLiteral("staleDate"), record.content.staleDate->toUTC().toString(Qt::ISODateWithMs));
    return object;
}

std::optional<ActivityListFile::Entry> fromJSON(const QJsonObject &object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue type = object.value(QStringLiteral("type"));
    // read skips an object without a string id and a string type. Any other missing field falls
    // back to an empty object, empty string or zero.
    if (!id.isString() || !type.isString())
        return std::nullopt;
    ActivityListFile::Entry entry;
    entry.record.id = id.toString();
    entry.record.attributesType = type.toString();
    entry.record.attributes = object.value(QStringLiteral("attributes")).toObject();
    entry.record.content.state = object.value(QStringLiteral("state")).toObject();
    entry.record.content.relevanceScore = object.value(QStringLiteral("relevanceScore")).toDouble();
    const QJsonValue stale = object.value(QStringLiteral("staleDate"));
    if (stale.isString()) {
        const QDateTime date = QDateTime::fromString(stale.toString(), Qt::ISODateWithMs);
        // A stale date that does not parse leaves the record without one, rather than dropping the
        // entry.
        if (date.isValid())
            entry.record.content.staleDate = date;
    }
    // The notification id is written as qint64 and narrowed back to uint here.
    entry.notificationID = uint(object.value(QStringLiteral("notification")).toInteger());
    entry.server = object.value(QStringLiteral("server")).toString();
    return entry;
}

} // namespace

ActivityListFile::ActivityListFile(std::optional<QString> path)
    : m_path(std::move(path))
{
}

std::vector<ActivityListFile::Entry> ActivityListFile::read() const
{
    if (!m_path)
        return m_memory;
    QFile file(*m_path);
    // A missing or unreadable file reads as an empty list. So does text that is not a JSON array,
    // because array() on such a document is empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<Entry> entries;
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).array()) {
        if (auto entry = fromJSON(value.toObject()))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

void ActivityListFile::write(const std::vector<Entry> &entries)
{
    if (!m_path) {
        m_memory = entries;
        return;
    }
    QJsonArray array;
    for (const Entry &entry : entries)
        array.append(toJSON(entry));
    // When the containing folder cannot be created, nothing is written and the earlier file, if
    // any, is left as it was.
    if (makePrivateFolder(QFileInfo(*m_path).absolutePath()))
        writePrivateFile(*m_path, QJsonDocument(array).toJson(QJsonDocument::Indented));
}

} // namespace platform
