#pragma once

#include <QPointer>

#include <functional>

namespace platform {

// The last work of a program as it ends (waiting adds tried once more, pending saves written), all of it within one
// bound: however much is left and however long another program holds the store, the program does not linger past
// it. Runs once, on the main thread: as the application is about to quit, or when the display goes.
class ProgramEnd {
public:
    static constexpr int boundMilliseconds = 10000;

    // Work left waiting is done before the saves, whose work it may take with it.
    enum class Stage { waitingWork, saves };
    // Work to do at the end while the receiver lives.
    static void add(QObject *receiver, Stage stage, std::function<void()> work);

    // Does the end's work now; once.
    static void run();
    static bool hasBegun();
    // What is left of the bound once the end has begun (never below 0).
    static int remainingMilliseconds();
};

} // namespace platform
