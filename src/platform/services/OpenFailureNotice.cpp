/*
 * Provides one process-wide notice object and a completion that emits its failed signal only when
 * an open was refused.
 */
#include "OpenFailureNotice.h"

namespace platform {

OpenFailureNotice &OpenFailureNotice::shared()
{
    static OpenFailureNotice notice;
    return notice;
}

URLOpener::Completion OpenFailureNotice::reporting()
{
    return [](bool accepted) {
        if (!accepted)
            emit shared().failed();
    };
}

} // namespace platform
