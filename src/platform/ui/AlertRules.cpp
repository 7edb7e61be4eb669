/*
 * Picks alert buttons by role with linear scans over the button maps. defaultIndex builds on
 * cancelIndex and acceptIndex, and initialFocusIndex and dismissalIndex build on defaultIndex.
 */
#include "AlertRules.h"

#include <QVariantMap>

namespace platform {
namespace {

QString roleOf(const QVariant &button)
{
    // A button that is not a map, or has no role, gives an empty role, which counts as neither
    // cancel nor destructive.
    return button.toMap().value(QStringLiteral("role")).toString();
}

} // namespace

AlertRules::AlertRules(QObject *parent)
    : QObject(parent)
{
}

int AlertRules::cancelIndex(const QVariantList &buttons)
{
    for (int i = 0; i < buttons.size(); ++i) {
        if (roleOf(buttons[i]) == QLatin1String("cancel"))
            return i;
    }
    return -1;
}

int AlertRules::acceptIndex(const QVariantList &buttons)
{
    for (int i = 0; i < buttons.size(); ++i) {
        if (roleOf(buttons[i]) != QLatin1String("cancel"))
            return i;
    }
    return -1;
}

int AlertRules::defaultIndex(const QVariantList &buttons, bool hasTextField)
{
    if (hasTextField)
        return acceptIndex(buttons);
    const int cancel = cancelIndex(buttons);
    // For example, [OK] gives 0, [OK, Cancel(cancel)] gives 1, and [Delete(destructive), Keep]
    // gives -1.
    return cancel >= 0 || buttons.size() != 1 ? cancel : 0;
}

int AlertRules::initialFocusIndex(const QVariantList &buttons)
{
    const int byDefault = defaultIndex(buttons);
    if (byDefault >= 0)
        return byDefault;
    for (int i = 0; i < buttons.size(); ++i) {
        if (roleOf(buttons[i]) != QLatin1String("destructive"))
            return i;
    }
    return -1;
}

int AlertRules::dismissalIndex(const QVariantList &buttons, bool buttonChosen)
{
    // Passes no text-field flag, so Escape in an alert with a text field still means cancel, not
    // accept.
    return buttonChosen ? -1 : defaultIndex(buttons);
}

} // namespace platform
