/*
 * Sends URLs by scheme: the application's own scheme, compared without regard to case, goes to the
 * deliver function on a later turn of the main queue, and any other URL goes to the wrapped
 * opener.
 */
#include "ApplicationURLOpener.h"

#include "routes/Routes.h"

#include "platform/runtime/MainQueue.h"

namespace app {

ApplicationURLOpener::ApplicationURLOpener(Deliver deliver, std::shared_ptr<platform::URLOpener> others)
    : m_deliver(std::move(deliver))
    , m_others(std::move(others))
{
}

void ApplicationURLOpener::open(const platform::URL &url, Completion completion)
{
    if (url.scheme().compare(routes::scheme, Qt::CaseInsensitive) != 0) {
        m_others->open(url, std::move(completion));
        return;
    }
    // The task keeps its own copies of deliver and url so they outlive this call; an empty
    // completion is skipped.
    platform::MainQueue::async([deliver = m_deliver, url, completion = std::move(completion)] {
        deliver(url);
        if (completion)
            completion(true);
    });
}

} // namespace app
