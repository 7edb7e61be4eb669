#pragma once

#include "platform/ui/Binding.h"
#include "platform/ui/Environment.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace screens {

// The result toast: a large symbol over a short text on a frosted card, shown while its owner's flag is true. Each
// time the flag turns true it is cleared again one second later. The owner keeps the flag; this holds a binding.
class ActionResultView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ActionResultViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool isPresented READ isPresented WRITE setIsPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(QString systemImageName READ systemImageName CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)

public:
    static constexpr double autoHideDelay = 1.0;
    static constexpr double symbolSize = 60;
    static constexpr double fadeDuration = 0.2;

    // text is a key of the application's string table.
    ActionResultView(platform::Binding<bool> isPresented, QString systemImageName, QString textKey,
                     platform::Environment *environment, QObject *parent = nullptr);

    bool isPresented() const { return m_isPresented.get(); }
    void setIsPresented(bool presented) { m_isPresented.set(presented); }
    QString systemImageName() const { return m_systemImageName; }
    QString text() const { return m_text; }
    platform::Environment *environment() const { return m_environment; }

signals:
    void isPresentedChanged();

private:
    void flagAnnounced();

    platform::Binding<bool> m_isPresented;
    QString m_systemImageName;
    QString m_text;
    QPointer<platform::Environment> m_environment;
    bool m_lastSeen;
};

} // namespace screens
