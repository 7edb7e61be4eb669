#include "IntentFile.h"

#include "platform/image/ImageFile.h"

#include <QFileInfo>

namespace platform {

std::optional<IntentFile> IntentFile::fromPath(const QString &path, QString *error)
{
    // Intents take images only, so files are held to the image reader's bound.
    std::optional<QByteArray> bytes = readRegularFile(path, maximumImageFileBytes, error);
    if (!bytes)
        return std::nullopt;
    return IntentFile{std::move(*bytes), QFileInfo(path).fileName(), QFileInfo(path).absoluteFilePath()};
}

} // namespace platform
