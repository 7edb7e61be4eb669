#include "Device.h"

#include <sys/utsname.h>

#include <cstring>

namespace platform {

QString UIDevice::machine()
{
    struct utsname info;
    std::memset(&info, 0, sizeof info);
    ::uname(&info);
    return machineFromField(QByteArray(info.machine, sizeof info.machine));
}

QString UIDevice::machineFromField(const QByteArray &field)
{
    QString result;
    for (char byte : field) {
        if (byte == 0)
            continue;
        // Model identifiers are ASCII; any other byte stands for itself as one Latin-1 character.
        result.append(QChar::fromLatin1(byte));
    }
    return result;
}

} // namespace platform
