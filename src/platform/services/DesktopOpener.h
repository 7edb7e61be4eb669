#pragma once

#include <QUrl>

#include <functional>

namespace platform {

// Hands a link or a file to the desktop's opener (xdg-open) without waiting for it. The answer comes on the main
// queue once the opener has exited: true when it exited with success. An opener still running after the bound has
// handed the link to a program that it now waits for (a browser started in the foreground): that counts as opened,
// and its later exit only reaches the console.
inline constexpr int desktopOpenerBoundMilliseconds = 5000;
void openWithDesktop(const QUrl &url, std::function<void(bool opened)> completion);

} // namespace platform
