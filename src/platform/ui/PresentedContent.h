#pragma once

class QQuickWindow;

namespace platform {

// Closes everything the window presents over its content (sheets, alerts, pickers), as the user would: each
// presenter hears of the dismissal and clears its flag.
void dismissPresentedContent(QQuickWindow *window);

} // namespace platform
