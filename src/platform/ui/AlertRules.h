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
    // The button drawn as the default, which Return and Enter take: in an alert with a text field the one Return in
    // the field takes; else the cancel button, or the only button when there is no cancel button (the alert's one
    // answer); -1 when several stand without one.
    static int defaultIndex(const QVariantList &buttons, bool hasTextField = false);
    // The button the keyboard starts on: the default, else the first that is not destructive, else -1.
    static int initialFocusIndex(const QVariantList &buttons);
    // An alert closed without a button (Escape) counts as its cancel button, or as its only button; -1 when there is
    // none or a button was already chosen.
    static int dismissalIndex(const QVariantList &buttons, bool buttonChosen);

    Q_INVOKABLE int cancel(const QVariantList &buttons) const { return cancelIndex(buttons); }
    Q_INVOKABLE int accept(const QVariantList &buttons) const { return acceptIndex(buttons); }
    Q_INVOKABLE int defaultButton(const QVariantList &buttons, bool hasTextField) const
    {
        return defaultIndex(buttons, hasTextField);
    }
    Q_INVOKABLE int initialFocus(const QVariantList &buttons) const { return initialFocusIndex(buttons); }
    Q_INVOKABLE int dismissal(const QVariantList &buttons, bool buttonChosen) const
    {
        return dismissalIndex(buttons, buttonChosen);
    }
};

} // namespace platform
