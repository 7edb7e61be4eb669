#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

struct UIDevice {
    // The hardware model identifier from the machine field of uname.
    static QString machine();
    // The scan over the machine field: zero bytes are left out, not an end.
    static QString machineFromField(const QByteArray &field);
    // The operating system's name and version ("Debian GNU/Linux 12 (bookworm)").
    static QString systemVersion();
    // Tests fix both answers; an empty text gives the system's own back.
    static void setFixedValues(const QString &machine, const QString &systemVersion);
};

} // namespace platform
