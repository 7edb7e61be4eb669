/*
 * Saves images as PNG files in a folder, behind a shared PhotoLibrary that can be replaced.
 * saveImage writes at once, then queues the completion on the main queue with the error or
 * nullopt, so the caller hears back only after it returns. The default folder is the pictures
 * location (or ~/Pictures when that is unset) plus the program's name.
 */
#include "PhotoLibrary.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/SharedService.h"

#include "platform/runtime/MainQueue.h"
#include "platform/runtime/WallClock.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <mutex>

namespace platform {

using SharedPhotoLibrary = SharedService<PhotoLibrary, FolderPhotoLibrary>;

PhotoLibrary &PhotoLibrary::shared()
{
    return *SharedPhotoLibrary::get();
}

std::shared_ptr<PhotoLibrary> PhotoLibrary::setShared(std::shared_ptr<PhotoLibrary> library)
{
    return SharedPhotoLibrary::replace(std::move(library));
}

QString PhotoLibrary::defaultFolder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath() + QStringLiteral("/Pictures");
    return pictures + QLatin1Char('/') + Bundle::main().programName();
}

QString PhotoLibrary::pickerFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to the home folder when the pictures location is unset or is not an existing
    // directory.
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

FolderPhotoLibrary::FolderPhotoLibrary(QString folder)
    : m_folder(std::move(folder))
{
}

void FolderPhotoLibrary::saveImage(const QImage &image, Completion completion)
{
    auto error = write(image);
    if (completion)
        MainQueue::async([completion = std::move(completion), error = std::move(error)] { completion(error); });
}

std::optional<PhotoLibraryError> FolderPhotoLibrary::write(const QImage &image)
{
    if (image.isNull())
        return PhotoLibraryError{PhotoLibraryError::InvalidImage, QStringLiteral("The image has no data to save.")};
    // Any failure to create the folder or to write the file is reported as AccessDenied, naming
    // the folder.
    const auto denied = [this] {
        return PhotoLibraryError{PhotoLibraryError::AccessDenied,
                                 QStringLiteral("No permission to save photos in %1.").arg(m_folder)};
    };
    if (!QDir().mkpath(m_folder))
        return denied();
    // Named by the time of saving; a second save within the same second gets a number.
    const QString stem = Bundle::main().programName() + QLatin1Char(' ') + WallClock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString path = m_folder + QLatin1Char('/') + stem + QStringLiteral(".png");
    // For example, if "<stem>.png" and "<stem> 2.png" both exist, the loop tries 2 and then 3, and
    // writes "<stem> 3.png".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = m_folder + QLatin1Char('/') + stem + QStringLiteral(" %1.png").arg(n);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return denied();
    // A path is recorded only after a successful commit, so savedFiles() lists only committed
    // files.
    m_saved << path;
    return std::nullopt;
}

} // namespace platform
