/*
 * Reports the hardware model and the operating system's version, with process-wide overrides for
 * tests. Each override lives in a function-local static string, and an empty string means the
 * system's own answer is used. machine reads uname's fixed-size machine field and passes all of
 * it, trailing zero bytes included, to machineFromField.
 */
#include "Device.h"

#include <QSysInfo>

#include <sys/utsname.h>

#include <cstring>

namespace platform {

namespace {
QString &fixedMachine()
{
    static QString value;
    return value;
}
QString &fixedSystemVersion()
{
    static QString value;
    return value;
}
} // namespace

void UIDevice::setFixedValues(const QString &machine, const QString &systemVersion)
{
    fixedMachine() = machine;
    fixedSystemVersion() = systemVersion;
}

QString UIDevice::systemVersion()
{
    if (!fixedSystemVersion().isEmpty())
        return fixedSystemVersion();
    return QSysInfo::prettyProductName();
}

QString UIDevice::machine()
{
    if (!fixedMachine().isEmpty())
        return fixedMachine();
    struct utsname info;
    // Zeroed so that a failed uname gives an empty result.
    std::memset(&info, 0, sizeof info);
    ::uname(&info);
    // Passes the whole array, so "x86_64" followed by zero padding comes back as "x86_64".
    return machineFromField(QByteArray(info.machine, sizeof info.machine));
}

QString UIDevice::machineFromField(const QByteArray &field)
{
    QString result;
    // Zeros are skipped rather than ending the scan, so "ab\0cd" gives "abcd".
    for (char byte : field) {
        if (byte == 0)
            continue;
        // Model identifiers are ASCII; any other byte stands for itself as one Latin-1 character.
        result.append(QChar::fromLatin1(byte));
    }
    return result;
}

} // namespace platform
