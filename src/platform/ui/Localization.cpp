#include "Localization.h"

#include "platform/Bundle.h"
#include "platform/LocalizedString.h"

namespace platform {

QString localizedString(const QString &key, const QString &table)
{
    return localizedString(Bundle::main(), key, {}, table);
}

} // namespace platform
