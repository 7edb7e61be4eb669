#pragma once

#include "Bundle.h"

#include <QHash>
#include <QString>

#include <optional>

namespace platform {

// The translation of `key` in a bundle's string table "<language>.lproj/<table>.strings" (table "Localizable" when
// none is named), for the user's languages in order, then English, then "Base". A key no table holds gives `value`,
// or the key itself when `value` is empty.
QString localizedString(const Bundle &bundle, const QString &key, const QString &value = {},
                        const QString &table = {});

// The entries of one string table file in the platform's text format ("key" = "value"; with comments and
// backslash escapes); empty when the file cannot be read or parsed.
std::optional<QHash<QString, QString>> readStringsFile(const QString &path);

} // namespace platform
