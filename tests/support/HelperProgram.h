#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace testing_support {

// Some tests need another process: a second program on the same store, one that is killed or ends in a chosen way.
// That process is this test program started as "PROGRAM --helper=NAME ARGUMENTS...": it runs the helper registered
// under NAME instead of the tests, and ends with the helper's exit code.
using HelperMain = std::function<int(const QStringList &arguments)>;

// Registers a helper for the life of the program; made as a static object beside the test that starts it.
class HelperProgram {
public:
    HelperProgram(const QString &name, HelperMain main);
};

// Starts this program as the helper named.
void startHelper(QProcess &process, const QString &name, const QStringList &arguments);

// The name of the helper a command line asks for, and the arguments for it; nothing when it asks for the tests.
std::optional<std::pair<QString, QStringList>> helperRequest(int argc, char **argv);

// Runs the helper named; a name nobody registered is an error.
int runHelper(const QString &name, const QStringList &arguments);

// Another local user ("nobody", uid and gid 65534). Only root can start a program as them; a test that needs them
// skips with the reason this gives when they cannot be had, and is empty when they can.
inline constexpr unsigned anotherUserID = 65534;
QString whyNoOtherUser();

// Runs a program as the other user and waits for it; its exit code (-1 when it could not run).
int runAsAnotherUser(const QString &program, const QStringList &arguments);

// Starts this program's helper named as the other user.
void startHelperAsAnotherUser(QProcess &process, const QString &name, const QStringList &arguments);

// Starts the other user holding an exclusive lock on the file (made when missing, open to all); true once it holds
// it. The lock lasts until the process ends.
bool holdLockAsAnotherUser(QProcess &process, const QString &path);

} // namespace testing_support
