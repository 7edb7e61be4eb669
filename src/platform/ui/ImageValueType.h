#pragma once

#include <QImage>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace platform {

// Makes QImage, which our C++ objects hand to QML for ImageView, a type QML knows (Qt's own modules leave it out).
struct ImageValueType {
    Q_GADGET
    QML_FOREIGN(QImage)
    QML_ANONYMOUS
};

} // namespace platform
