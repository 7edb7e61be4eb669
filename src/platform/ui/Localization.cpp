/*
 * Resolves a key in the main bundle's table through the bundle-taking localizedString overload.
 */
#include "Localization.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedString.h"

namespace platform {

QString localizedString(const QString &key, const QString &table)
{
    return localizedString(Bundle::main(), key, {}, table);
}

} // namespace platform
