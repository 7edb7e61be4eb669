#pragma once

#include <QString>

namespace records {

// The usage-analytics identity both programs report under: the application and Sendlet count as one application.
inline const QString analyticsAppID = QStringLiteral("10D396AC-FCB2-4F80-986D-1EE9D89CBDD2");

// Configures the usage-analytics client with the application identifier and initialises it; sends nothing.
void startUsageAnalytics();

} // namespace records
