/*
 * Registers the platform's C++ types with QML under one URI, once per process.
 */
#include "UiTypes.h"

#include "AlertRules.h"
#include "DocumentPicker.h"
#include "Environment.h"
#include "PresentationOptions.h"
#include "ShareLink.h"
#include "SheetRules.h"
#include "Symbols.h"
#include "Theme.h"

#include <QQmlEngine>

#include <mutex>

namespace platform {

void registerUiTypes()
{
    // call_once makes repeated or concurrent calls register only once; later callers wait until
    // the first registration has finished.
    static std::once_flag once;
    std::call_once(once, [] {
        const char *uri = "Vellumo.Platform";
        const QString madeInCpp = QStringLiteral("made by the C++ side only");
        // Uncreatable types can be named in QML and expose their enums, but creating one in QML
        // fails with the madeInCpp message.
        qmlRegisterUncreatableType<Environment>(uri, 1, 0, "Environment", madeInCpp);
        qmlRegisterUncreatableType<Theme>(uri, 1, 0, "Theme", madeInCpp);
        qmlRegisterUncreatableType<PresentationOptions>(uri, 1, 0, "PresentationOptions", madeInCpp);
        // Anonymous types have no QML name; they are known only as the types of values handed to
        // QML.
        qmlRegisterAnonymousType<ShareLink>(uri, 1);
        qmlRegisterAnonymousType<DocumentPickerViewController>(uri, 1);
        // The engine calls each factory once and takes ownership of the object it returns, so each
        // engine gets its own singletons.
        qmlRegisterSingletonType<Symbols>(uri, 1, 0, "Symbols", [](QQmlEngine *, QJSEngine *) -> QObject * {
            return new Symbols;
        });
        qmlRegisterSingletonType<AlertRules>(uri, 1, 0, "AlertRules", [](QQmlEngine *, QJSEngine *) -> QObject * {
            return new AlertRules;
        });
        qmlRegisterSingletonType<SheetRules>(uri, 1, 0, "SheetRules", [](QQmlEngine *, QJSEngine *) -> QObject * {
            return new SheetRules;
        });
    });
}

} // namespace platform
