/*
 * Makes and checks UUID texts and writes dates as UTC stamps to the whole second; the functions
 * share no state.
 */
#include "Identifiers.h"

#include <QRegularExpression>
#include <QUuid>

namespace platform {

QString makeUUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool isUUIDString(const QString &text)
{
    // Either letter case passes here, though makeUUIDString writes upper case only.
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return pattern.match(text).hasMatch();
}

QString iso8601Stamp(const QDateTime &date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

} // namespace platform
