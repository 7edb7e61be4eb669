/*
 * Derives the busy-write bound from the environment and, from that bound, the number of retries.
 */
#include "BusyStore.h"

#include <QString>
#include <QtGlobal>

#include <cmath>

namespace platform::store {

namespace {
constexpr double defaultBound = 60;
}

double busyStoreBound()
{
    bool ok = false;
    const double seconds = qEnvironmentVariable("VELLUMO_BUSY_STORE_WAIT").toDouble(&ok);
    // Unparsable, negative or above-60 values fall back to 60, which gives ceil(60 / 0.1) = 600
    // retries; 0.5 gives 5.
    return ok && seconds >= 0 && seconds <= defaultBound ? seconds : defaultBound;
}

int busyRetries()
{
    return int(std::ceil(busyStoreBound() / busyRetryInterval));
}

} // namespace platform::store
