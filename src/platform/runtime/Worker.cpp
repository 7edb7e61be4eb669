/*
 * Hands work to Qt's global thread pool, without waiting for it or keeping its future.
 */
#include "Worker.h"

#include <QtConcurrent/QtConcurrentRun>

namespace platform {

void runOnWorker(std::function<void()> work)
{
    [[maybe_unused]] QFuture<void> running = QtConcurrent::run(std::move(work));
}

} // namespace platform
