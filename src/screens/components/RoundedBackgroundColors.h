#pragma once

#include "platform/ui/Environment.h"
#include "platform/ui/LinearGradient.h"

#include <QColor>

namespace screens {

// The fill of the rounded background: a breath of yellow in white in the light appearance, a faint white in the dark.
QColor roundedBackgroundFillColor(platform::Environment::ColorScheme colorScheme);

// The rim of the rounded background.
platform::LinearGradient roundedBackgroundStrokeGradient(platform::Environment::ColorScheme colorScheme);

} // namespace screens
