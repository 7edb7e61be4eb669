#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

struct PhotoLibraryError {
    enum Code { AccessDenied = 3311, InvalidImage = 3302 };
    int code = AccessDenied;
    QString localizedDescription;
};

// The photo library's saved-photos album. Saving writes a PNG; the completion runs on the main queue, with an error
// when nothing was written.
class PhotoLibrary {
public:
    using Completion = std::function<void(std::optional<PhotoLibraryError>)>;

    virtual ~PhotoLibrary() = default;
    virtual void saveImage(const QImage &image, Completion completion) = 0;

    static PhotoLibrary &shared();
    static std::shared_ptr<PhotoLibrary> setShared(std::shared_ptr<PhotoLibrary> library);
    // The user's pictures folder, subfolder Vellumo.
    static QString defaultFolder();
    // Where the photo picker opens: the user's pictures folder, or the home folder when there is none.
    static QString pickerFolder();
};

// PNG files in a folder; a folder that cannot be written is the missing permission.
class FolderPhotoLibrary : public PhotoLibrary {
public:
    explicit FolderPhotoLibrary(QString folder = defaultFolder());

    void saveImage(const QImage &image, Completion completion) override;

    QString folder() const { return m_folder; }
    // The files written so far, in order.
    QStringList savedFiles() const { return m_saved; }

private:
    std::optional<PhotoLibraryError> write(const QImage &image);

    QString m_folder;
    QStringList m_saved;
};

} // namespace platform
