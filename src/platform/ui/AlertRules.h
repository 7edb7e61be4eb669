#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace platform {

// Which button of an alert a key or a dismissal stands for. Buttons are maps with "text" and "role" ("default",
// "cancel", "destructive"), in display order.
class AlertRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AlertRules(QObject *parent = nullptr);

    // The button of the cancel role, or -1.
    static int cancelIndex(const QVariantList &buttons);
    // Return in the text field: the first button that is not the cancel button, or -1.
    static int acceptIndex(const QVariantList &buttons);
    // An alert closed without a button (Escape) counts as its cancel button, or as its only button when it has no
    // cancel button (its one answer); -1 when several stand without one or a button was already chosen.
    static int dismissalIndex(const QVariantList &buttons, bool buttonChosen);

    Q_INVOKABLE int cancel(const QVariantList &buttons) const { return cancelIndex(buttons); }
    Q_INVOKABLE int accept(const QVariantList &buttons) const { return acceptIndex(buttons); }
    Q_INVOKABLE int dismissal(const QVariantList &buttons, bool buttonChosen) const
    {
        return dismissalIndex(buttons, buttonChosen);
    }
};

} // namespace platform
