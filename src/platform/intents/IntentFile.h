#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// A file handed to an intent: its bytes and where they came from. A file that cannot be read still reaches the
// intent, with the reason, as a file of the wrong kind does: what that means is the intent's to say.
struct IntentFile {
    QByteArray data;
    QString filename;
    std::optional<QString> path;
    // Why the file could not be read (the data is then empty); empty when it was read.
    QString readError;

    static IntentFile fromPath(const QString &path);
};

} // namespace platform
