#pragma once

#include <QImage>
#include <QString>

namespace app {

// The application's own images, looked up in the resources of the bundle that holds its code and each made once on
// first use. An image the bundle lacks is an empty image.
struct ImageResource {
    // The maker's logo (settings screen).
    static QImage makerLogo();
    // The icon in the middle of the share-this-app code.
    static QImage shareIcon();
    // The "open link" picture of the detail screen.
    static QImage iconOpen();

    // The file of a named image; empty when the bundle has none.
    static QString path(const QString &name);
};

} // namespace app
