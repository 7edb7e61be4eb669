#include "UsageAnalytics.h"

#include "platform/Analytics.h"

void startUsageAnalytics()
{
    platform::Analytics::initialize(analyticsAppID);
}
