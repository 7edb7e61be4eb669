#include "UsageAnalytics.h"

#include "platform/services/Analytics.h"

void startUsageAnalytics()
{
    platform::Analytics::initialize(analyticsAppID);
}
