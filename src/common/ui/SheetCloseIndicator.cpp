/*
 * Makes a sheet's drag indicator visible. addCloseIndicator guards the environment's dismiss in a
 * closure, stores it on a temporary modifier and applies only the modifier's body.
 */
#include "SheetCloseIndicator.h"

#include <QPointer>

namespace WendricCommon {

void UniversalSheetCloseIndicatorModifier::body(platform::PresentationOptions &content) const
{
    content.setDragIndicator(platform::PresentationOptions::Visibility::Visible);
}

platform::PresentationOptions &addCloseIndicator(platform::PresentationOptions &content,
                                                 const platform::Environment *environment)
{
    // Through the QPointer, the closure does nothing once the environment is destroyed.
    QPointer<const platform::Environment> weak(environment);
    UniversalSheetCloseIndicatorModifier modifier([weak] {
        if (weak)
            weak->dismiss();
    });
    modifier.body(content);
    return content;
}

} // namespace WendricCommon
