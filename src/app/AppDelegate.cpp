/*
 * Starts the usage analytics at launch and answers every connecting scene with the fixed
 * configuration name, the scene's role and the scene delegate's name.
 */
#include "AppDelegate.h"

#include "records/UsageAnalytics.h"

namespace app {

using records::startUsageAnalytics;

bool AppDelegate::applicationWillFinishLaunchingWithOptions()
{
    startUsageAnalytics();
    return true;
}

SceneConfiguration AppDelegate::configurationForConnectingSceneSession(const QString &role) const
{
    return {configurationName, role, QStringLiteral("SceneDelegate")};
}

} // namespace app
