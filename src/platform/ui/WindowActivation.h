#pragma once

#include <QString>

class QWindow;

namespace platform {

// Shows the window as it was before it was minimised or hidden, raises it and asks for the focus, with the token of
// the program that asked for it, without which a desktop may refuse to hand the focus over (either may be empty).
void bringForward(QWindow *window, const QString &startupId, const QString &activationToken);

} // namespace platform
