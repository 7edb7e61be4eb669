/*
 * Builds the application's own URL texts by joining the scheme, "://" and a host, with at most one
 * query item appended; values go in unencoded.
 */
#include "Routes.h"

namespace app {
namespace {
QString routeText(QLatin1String host)
{
    return routes::scheme + QStringLiteral("://") + host;
}
} // namespace

QString scanURLText()
{
    return routeText(routes::scanHost);
}

QString scanURLText(bool openAfterScan)
{
    return scanURLText() + QLatin1Char('?') + routes::openAfterScanItem + QLatin1Char('=') +
           (openAfterScan ? QStringLiteral("true") : QStringLiteral("false"));
}

QString scanImageURLText()
{
    return routeText(routes::scanImageHost);
}

QString pasteURLText()
{
    return routeText(routes::pasteHost);
}

QString showItemWithURLText(const QString &id)
{
    return routeText(routes::showItemWithHost) + QLatin1Char('?') + routes::idItem + QLatin1Char('=') + id;
}

} // namespace app
