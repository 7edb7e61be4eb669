#pragma once

#include "platform/foundation/URL.h"

namespace platform {
class UIViewController;
}

namespace WendricCommon {

// Shows platform controllers from screens that have none of their own: on top of whatever the first window shows,
// over its sheets too.
struct UIViewControllerWrapper {
    // Takes the controller over; with no window to show it in, nothing happens and it is deleted.
    static void present(platform::UIViewController *controller);
    static void presentReviewAlert();
    // The page in the in-app browser (the desktop's default browser).
    static void presentSafariFor(const platform::URL &url);

    // The last controller of the first window's presentation chain; none without a window.
    static platform::UIViewController *topViewController();
};

} // namespace WendricCommon
