#pragma once

#include "platform/foundation/URL.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Opens URLs for the programs: our own scheme goes to the running application, everything else to the desktop.
class URLOpener {
public:
    using Completion = std::function<void(bool accepted)>;

    virtual ~URLOpener() = default;
    virtual void open(const URL &url, Completion completion) = 0;
    // Opens the URL and waits for the answer, for a program that has nothing else to do meanwhile (the intents).
    virtual bool openAndWait(const URL &url);

    static URLOpener &shared();
    static std::shared_ptr<URLOpener> setShared(std::shared_ptr<URLOpener> opener);
};

// Hands "vellumo:" URLs to the running application (starting it when none runs) and other URLs to the desktop.
class DesktopURLOpener : public URLOpener {
public:
    void open(const URL &url, Completion completion) override;
    bool openAndWait(const URL &url) override;
};

// Records what was opened; answers as told (tests).
class URLOpenerRecorder : public URLOpener {
public:
    void open(const URL &url, Completion completion) override;
    bool openAndWait(const URL &url) override;

    std::vector<URL> opened;
    bool answer = true;
};

} // namespace platform
