#pragma once

#include <functional>

namespace screens {

// Device-owner authentication (biometrics with the password as fallback) for the history lock and its switch in
// the settings. One instance serves the process; it keeps nothing between calls, each of which makes a new context.
class AuthenticationManager {
public:
    AuthenticationManager();
    virtual ~AuthenticationManager();

    // Whether owner authentication can be asked for now; prints the reason when it cannot.
    virtual bool canAuthenticate() const;
    // Asks the user with the reason "Unlock History"; the completion gets true only when they authenticated. It runs
    // on the main queue, also when no prompt could be shown (the reason is printed then).
    virtual void authenticate(std::function<void(bool authenticated)> completion);
};

} // namespace screens
