#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace platform {

// A code found in a camera frame: its kind and, where it carries one, its text.
struct MetadataObject {
    static inline const QString qrType = QStringLiteral("org.iso.QRCode");

    QString type;
    std::optional<QString> stringValue;
};

using MetadataObjects = QList<MetadataObject>;

} // namespace platform
