#include "IntentFile.h"

#include "platform/image/ImageFile.h"

#include <QFileInfo>

namespace platform {

IntentFile IntentFile::fromPath(const QString &path)
{
    IntentFile file{{}, QFileInfo(path).fileName(), QFileInfo(path).absoluteFilePath(), {}};
    // Intents take images only, so files are held to the image reader's bound.
    if (std::optional<QByteArray> bytes = readRegularFile(path, maximumImageFileBytes, &file.readError))
        file.data = std::move(*bytes);
    return file;
}

} // namespace platform
