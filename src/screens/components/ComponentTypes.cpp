/*
 * Registers the shared components' C++ classes with QML as anonymous types under one module URI,
 * after first registering the platform's UI types.
 */
#include "ComponentTypes.h"

#include "ActionResultView.h"
#include "AddRoundedBackground.h"
#include "DocumentPickerViewRepresentable.h"
#include "GradientBackgroundView.h"
#include "RoundedButtonStyle.h"
#include "SelectableTextViewRepresentable.h"

#include "platform/ui/UiTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace screens {

void registerComponentTypes()
{
    // Runs on every call, outside the once guard, so repeated calls reach the platform
    // registration each time.
    platform::registerUiTypes();
    static std::once_flag once;
    // std::call_once runs the six registrations once per process, even across threads. Anonymous
    // types can be used as property types in QML but not created there by name.
    std::call_once(once, [] {
        const char *uri = "Vellumo.Screens";
        qmlRegisterAnonymousType<AddRoundedBackground>(uri, 1);
        qmlRegisterAnonymousType<RoundedButtonStyle>(uri, 1);
        qmlRegisterAnonymousType<ActionResultView>(uri, 1);
        qmlRegisterAnonymousType<GradientBackgroundView>(uri, 1);
        qmlRegisterAnonymousType<SelectableTextViewRepresentable>(uri, 1);
        qmlRegisterAnonymousType<DocumentPickerViewRepresentable>(uri, 1);
    });
}

} // namespace screens
