#pragma once

#include <QString>

#include <optional>

namespace platform {

// Where the program has a display, shows the message its user would otherwise never see, as the program ends on an
// error it cannot go on from. A fresh start of the same program shows it in a window of its own, since this one may
// be stopped anywhere (inside the store's opening, say); the program then ends without waiting for the user. Shown
// only by a program that answers such a start (below); otherwise, and without a display, nothing.
void showFatalMessage(const QString &message);

// First thing in main: in a start made to show a message, shows it until the user closes it and gives the exit
// status; nothing in any other start, which may then show its own message as it ends.
std::optional<int> showFatalMessageWhenAsked(int &argc, char **argv);

} // namespace platform
