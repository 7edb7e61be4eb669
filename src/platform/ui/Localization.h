#pragma once

#include <QString>

namespace platform {

// A key of the program's own string table (its main bundle) in the user's language; the key itself where no
// translation exists.
QString localizedString(const QString &key, const QString &table = QStringLiteral("Localizable"));

} // namespace platform
