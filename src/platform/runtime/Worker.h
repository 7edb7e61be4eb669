#pragma once

#include "MainQueue.h"

#include <functional>
#include <memory>
#include <utility>

namespace platform {

// Work that would hold up the window (reading a file, decoding a picture, reading a code in it) runs on a worker
// thread of the process, and what it finds comes back on the main queue.
void runOnWorker(std::function<void()> work);

template <typename Work, typename Answer>
void runOnWorker(Work work, Answer answer)
{
    runOnWorker([work = std::move(work), answer = std::move(answer)]() mutable {
        auto result = std::make_shared<decltype(work())>(work());
        MainQueue::async([answer = std::move(answer), result] { answer(std::move(*result)); });
    });
}

} // namespace platform
