#include "Console.h"

#include "platform/runtime/FatalMessage.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <unistd.h>

namespace platform {
namespace {
std::mutex consoleMutex;
std::function<void(const QString &)> &sink()
{
    static std::function<void(const QString &)> current;
    return current;
}
} // namespace

void print(const QString &line)
{
    std::lock_guard lock(consoleMutex);
    if (sink()) {
        sink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

void fatalError(const QString &message)
{
    const QByteArray bytes = message.toUtf8();
    std::fprintf(stderr, "Fatal error: %s\n", bytes.constData());
    std::fflush(stderr);
    showFatalMessage(message);
    // Nothing of what the program was in the middle of runs on: no exit handlers, no core dump.
    std::fflush(nullptr);
    ::_exit(1);
}

void setConsoleSink(std::function<void(const QString &)> newSink)
{
    std::lock_guard lock(consoleMutex);
    sink() = std::move(newSink);
}

} // namespace platform
