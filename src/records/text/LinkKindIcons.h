#pragma once

#include <QImage>
#include <QString>

namespace records {

// The row icons of the link kinds, by image name ("wechat", "github", ...): the service's initial in white on the
// service's colour, in a rounded square. An unknown name gives a null image.
QImage linkKindIcon(const QString &assetName, int pixelSize = 120);

} // namespace records
