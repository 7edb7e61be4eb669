#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// A file handed to an intent: its bytes and where they came from.
struct IntentFile {
    QByteArray data;
    QString filename;
    std::optional<QString> path;

    // Reads the file; on failure the reason goes to error.
    static std::optional<IntentFile> fromPath(const QString &path, QString *error = nullptr);
};

} // namespace platform
