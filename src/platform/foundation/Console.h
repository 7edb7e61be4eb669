#pragma once

#include <QString>

#include <functional>

namespace platform {

// Plain console lines, one per call, on standard error.
void print(const QString &line);

// Writes the message (and shows it where there is a display) and ends the process with exit status 1.
[[noreturn]] void fatalError(const QString &message);

// Tests capture the lines instead of writing them; an empty sink restores standard error.
void setConsoleSink(std::function<void(const QString &)> sink);

} // namespace platform
