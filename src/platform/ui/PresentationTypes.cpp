/*
 * Registers the presentation QML types once per process, after the shared UI types.
 */
#include "PresentationTypes.h"

#include "ActivityViewController.h"
#include "ImageView.h"
#include "UiTypes.h"

#include <QQmlEngine>

#include <mutex>

namespace platform {

void registerPresentationTypes()
{
    registerUiTypes();
    static std::once_flag once;
    std::call_once(once, [] {
        const char *uri = "Vellumo.Platform";
        qmlRegisterType<ImageView>(uri, 1, 0, "ImageView");
        // Registered as anonymous, the controller can be used as a value in QML but cannot be
        // created there.
        qmlRegisterAnonymousType<UIActivityViewController>(uri, 1);
    });
}

} // namespace platform
