#pragma once

#include "platform/ui/Environment.h"
#include "platform/ui/PresentationOptions.h"

#include <functional>

namespace WendricCommon {

// Forces the drag indicator of the sheet that presents the content visible, whatever its detents. It adds no close
// button, gesture or dismissal of its own: closing stays with the sheet. Internal to the library; reached through
// addCloseIndicator.
class UniversalSheetCloseIndicatorModifier {
public:
    explicit UniversalSheetCloseIndicatorModifier(std::function<void()> dismiss = {})
        : dismiss(std::move(dismiss))
    {
    }

    void body(platform::PresentationOptions &content) const;

    // The environment's dismiss action; nothing here reads it.
    std::function<void()> dismiss;
};

// The one way the programs give a sheet its indicator: applied to the presented content's options. On content that
// no sheet presents it has no visible effect.
platform::PresentationOptions &addCloseIndicator(platform::PresentationOptions &content,
                                                 const platform::Environment *environment = nullptr);

} // namespace WendricCommon
