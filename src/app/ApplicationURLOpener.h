#pragma once

#include "platform/services/URLOpener.h"

#include <functional>
#include <memory>

namespace app {

// The running application's opener: its own scheme comes straight back to its window on the next turn of the main
// queue (as the platform delivers a URL the application opens itself); other URLs go on to the desktop.
class ApplicationURLOpener : public platform::URLOpener {
public:
    using Deliver = std::function<void(const platform::URL &)>;

    ApplicationURLOpener(Deliver deliver, std::shared_ptr<platform::URLOpener> others);
    void open(const platform::URL &url, Completion completion) override;

private:
    Deliver m_deliver;
    std::shared_ptr<platform::URLOpener> m_others;
};

} // namespace app
