/*
 * Starts the platform analytics client under the shared application identifier.
 */
#include "UsageAnalytics.h"

#include "platform/services/Analytics.h"

namespace records {

void startUsageAnalytics()
{
    platform::Analytics::initialize(analyticsAppID);
}

} // namespace records
