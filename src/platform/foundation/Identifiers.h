#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

// A new random UUID as the platform writes it: upper case, 8-4-4-4-12.
QString makeUUIDString();
bool isUUIDString(const QString &text);

// "2025-03-07T09:41:05Z": whole seconds, UTC.
QString iso8601Stamp(const QDateTime &date);

} // namespace platform
