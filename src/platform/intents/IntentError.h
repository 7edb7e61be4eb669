#pragma once

#include <QString>

#include <exception>

namespace platform {

// An error an intent throws to the runtime, which shows its message to the user.
class LocalizedIntentError : public std::exception {
public:
    virtual QString localizedStringResource() const = 0;
    const char *what() const noexcept override { return "intent error"; }
};

} // namespace platform
