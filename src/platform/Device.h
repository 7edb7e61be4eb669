#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

struct UIDevice {
    // The hardware model identifier from the machine field of uname.
    static QString machine();
    // The scan over the machine field: zero bytes are left out, not an end.
    static QString machineFromField(const QByteArray &field);
};

} // namespace platform
