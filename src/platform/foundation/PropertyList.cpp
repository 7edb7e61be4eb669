/*
 * Converts QVariants to and from XML property lists. toPropertyList narrows any QVariant to the
 * property-list types, and writeValue emits those as plist elements. readValue walks a
 * QXmlStreamReader back into the same types, and readPropertyList requires a dictionary at the
 * top. The propertyListAs specializations take one typed value out of a QVariant. Writing goes
 * through makePrivateFolder and writePrivateFile, and reading is bounded by
 * maxPropertyListFileSize.
 */
#include "PropertyList.h"

#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace platform {
namespace {

// Every integer width counts, so a value stored as int or ushort is treated like the qint64 that
// reading gives back.
bool isInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isReal(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// The value is normalized first, so the cases below only meet canonical types: an int arrives as
// LongLong, a float as Double, and a QUrl or any unknown type as a string.
void writeValue(QXmlStreamWriter &xml, const QVariant &value)
{
    const QVariant v = toPropertyList(value);
    switch (v.typeId()) {
    case QMetaType::Bool:
        xml.writeEmptyElement(v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    case QMetaType::LongLong:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(v.toLongLong()));
        break;
    case QMetaType::Double:
        // Seventeen significant digits are enough for any double to read back as the same value.
        xml.writeTextElement(QStringLiteral("real"), QString::number(v.toDouble(), 'g', 17));
        break;
    case QMetaType::QByteArray:
        xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(v.toByteArray().toBase64()));
        break;
    case QMetaType::QDateTime:
        // Dates are stored in UTC with milliseconds, and readValue also converts to UTC, so the
        // zone of the written value is not kept.
        xml.writeTextElement(QStringLiteral("date"), v.toDateTime().toUTC().toString(Qt::ISODateWithMs));
        break;
    case QMetaType::QVariantList:
        xml.writeStartElement(QStringLiteral("array"));
        for (const QVariant &item : v.toList())
            writeValue(xml, item);
        xml.writeEndElement();
        break;
    case QMetaType::QVariantMap: {
        xml.writeStartElement(QStringLiteral("dict"));
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            // QVariantMap iterates in key order, so a dictionary always comes out with its keys
            // sorted.
            xml.writeTextElement(QStringLiteral("key"), it.key());
            writeValue(xml, it.value());
        }
        xml.writeEndElement();
        break;
    }
    default:
        xml.writeTextElement(QStringLiteral("string"), v.toString());
        break;
    }
}

// Deeper nesting than any settings file of ours holds is refused rather than followed down the stack.
constexpr int maxDepth = 64;

// Expects the reader to sit on a value's start element. Returns the value as a property-list
// QVariant, or none on an unknown element, a malformed dictionary or nesting past maxDepth. Depth
// 0 is the top value, so a value at depth 65 fails the whole read.
std::optional<QVariant> readValue(QXmlStreamReader &xml, int depth = 0)
{
    if (depth > maxDepth)
        return std::nullopt;
    const QString name = xml.name().toString();
    if (name == QLatin1String("true") || name == QLatin1String("false")) {
        // The Boolean elements are empty, so the reader is moved past their end before returning.
        xml.skipCurrentElement();
        return QVariant(name == QLatin1String("true"));
    }
    if (name == QLatin1String("integer"))
        return QVariant(xml.readElementText().toLongLong());
    if (name == QLatin1String("real"))
        return QVariant(xml.readElementText().toDouble());
    if (name == QLatin1String("string"))
        return QVariant(xml.readElementText());
    if (name == QLatin1String("data"))
        return QVariant(QByteArray::fromBase64(xml.readElementText().toLatin1()));
    if (name == QLatin1String("date"))
        return QVariant(QDateTime::fromString(xml.readElementText(), Qt::ISODateWithMs).toUTC());
    if (name == QLatin1String("array")) {
        QVariantList list;
        while (xml.readNextStartElement()) {
            auto item = readValue(xml, depth + 1);
            if (!item)
                return std::nullopt;
            list.append(*item);
        }
        return QVariant(list);
    }
    if (name == QLatin1String("dict")) {
        QVariantMap map;
        // Each entry must be a key element followed by one value element. A value without a key,
        // or a key at the end of the dictionary, fails the whole read. A repeated key keeps the
        // later value.
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("key"))
                return std::nullopt;
            const QString key = xml.readElementText();
            if (!xml.readNextStartElement())
                return std::nullopt;
            auto item = readValue(xml, depth + 1);
            if (!item)
                return std::nullopt;
            map.insert(key, *item);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

} // namespace

// Bool is tested before the integer check, and each element of a list, string list, map or hash is
// converted in turn. Anything unlisted becomes its toString, and an invalid QVariant stays
// invalid.
QVariant toPropertyList(const QVariant &value)
{
    if (!value.isValid())
        return {};
    if (value.typeId() == QMetaType::Bool)
        return QVariant(value.toBool());
    if (isInteger(value))
        return QVariant(value.toLongLong());
    if (isReal(value))
        return QVariant(value.toDouble());
    switch (value.typeId()) {
    case QMetaType::QString: case QMetaType::QByteArray: case QMetaType::QDateTime:
        return value;
    case QMetaType::QUrl:
        return QVariant(value.toUrl().toString());
    case QMetaType::QStringList: case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &item : value.toList())
            list.append(toPropertyList(item));
        return QVariant(list);
    }
    case QMetaType::QVariantMap: case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it)
            map.insert(it.key(), toPropertyList(it.value()));
        return QVariant(map);
    }
    default:
        return QVariant(value.toString());
    }
}

template <> std::optional<bool> propertyListAs<bool>(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Only 0 and 1 bridge to a Boolean: the integer 2 or the real 0.5 gives none.
    if (isInteger(value) && (value.toLongLong() == 0 || value.toLongLong() == 1))
        return value.toLongLong() == 1;
    if (isReal(value) && (value.toDouble() == 0.0 || value.toDouble() == 1.0))
        return value.toDouble() == 1.0;
    return std::nullopt;
}

template <> std::optional<qint64> propertyListAs<qint64>(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool || isInteger(value))
        return value.toLongLong();
    if (isReal(value)) {
        const double d = value.toDouble();
        // A real converts only when it is finite and whole, and the bound keeps it under 2^63 so
        // the cast cannot overflow: 3.0 gives 3, while 3.5 and NaN give none.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.2e18)
            return qint64(d);
    }
    return std::nullopt;
}

template <> std::optional<double> propertyListAs<double>(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool || isInteger(value) || isReal(value))
        return value.toDouble();
    return std::nullopt;
}

template <> std::optional<QString> propertyListAs<QString>(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return std::nullopt;
}

template <> std::optional<QByteArray> propertyListAs<QByteArray>(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return std::nullopt;
}

template <> std::optional<QDateTime> propertyListAs<QDateTime>(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    return std::nullopt;
}

template <> std::optional<QVariantList> propertyListAs<QVariantList>(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    return std::nullopt;
}

template <> std::optional<QVariantMap> propertyListAs<QVariantMap>(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    return std::nullopt;
}

std::optional<QVariantMap> readPropertyListFile(const QString &path)
{
    QFile file(path);
    // Checking the opened file's size refuses an oversized file before reading it. Reading one
    // byte past the limit lets readPropertyList refuse a file that grew after the check.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxPropertyListFileSize)
        return std::nullopt;
    return readPropertyList(file.read(maxPropertyListFileSize + 1));
}

std::optional<QVariantMap> readPropertyList(const QByteArray &bytes)
{
    if (bytes.size() > maxPropertyListFileSize)
        return std::nullopt;
    QXmlStreamReader xml(bytes);
    // The root must be a plist element, and a plist with no child element reads as an empty
    // dictionary.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist"))
        return std::nullopt;
    if (!xml.readNextStartElement())
        return QVariantMap();
    auto value = readValue(xml);
    // The top value must be a dictionary, and any parse error met while reading it rejects the
    // file.
    if (!value || value->typeId() != QMetaType::QVariantMap || xml.hasError())
        return std::nullopt;
    return value->toMap();
}

bool writePropertyListFile(const QString &path, const QVariantMap &dictionary)
{
    // The parent folder is made private first; if that fails, nothing is written and false is
    // returned.
    if (!makePrivateFolder(QFileInfo(path).absolutePath()))
        return false;
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeValue(xml, QVariant(dictionary));
    xml.writeEndElement();
    xml.writeEndDocument();
    return writePrivateFile(path, bytes);
}

} // namespace platform
