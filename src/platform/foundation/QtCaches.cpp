/*
 * Makes the program's cache folder, its shader-builder subfolder and the shared Qt shader cache
 * folder private. Turns Qt's shader disk cache off when a cache location is unknown or any folder
 * cannot be made private.
 */
#include "QtCaches.h"

#include "PrivateFiles.h"

#include <QStandardPaths>
#include <QSysInfo>

namespace platform {

void closePrivateQtCaches()
{
    const QString program = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folders[] = {
        program,
        program + QStringLiteral("/_qt_QGfxShaderBuilder_" QT_VERSION_STR),
        shared + QStringLiteral("/qtshadercache-") + QSysInfo::buildAbi(),
    };
    bool closed = !program.isEmpty() && !shared.isEmpty();
    for (const QString &folder : folders)
        closed = closed && makePrivateFolder(folder);
    if (!closed)
        qputenv("QT_DISABLE_SHADER_DISK_CACHE", "1");
}

} // namespace platform
