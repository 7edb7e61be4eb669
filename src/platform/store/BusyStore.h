#pragma once

namespace platform::store {

// A write of the main thread does not wait for another program's save: it fails as busy at once and is tried again
// on the event loop, this often, until the bound has passed.
inline constexpr double busyRetryInterval = 0.1;
// A minute, or the seconds in $VELLUMO_BUSY_STORE_WAIT.
double busyStoreBound();
// How many times a busy write is tried again before it is given up.
int busyRetries();

} // namespace platform::store
