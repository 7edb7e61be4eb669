/*
 * Builds qrc: URLs for module files under the prefix set at build time.
 */
#include "QmlModules.h"

namespace platform {

QString qmlModulesRoot()
{
    return QStringLiteral(VELLUMO_QML_RESOURCE_PREFIX);
}

QUrl qmlModuleFile(const QString &uri, const QString &fileName)
{
    // "Vellumo.Platform" and "X.qml" give qrc:<prefix>/Vellumo/Platform/X.qml.
    return QUrl(QStringLiteral("qrc:") + qmlModulesRoot() + QLatin1Char('/') + QString(uri).replace(QLatin1Char('.'), QLatin1Char('/')) +
                QLatin1Char('/') + fileName);
}

} // namespace platform
