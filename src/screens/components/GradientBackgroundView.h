#pragma once

#include "platform/ui/Environment.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

namespace screens {

// The soft accent-colour gradient behind the detail screen and other sheets, over an opaque white (light) or black
// (dark). From system version 26 on, a screen can ask it to stay clear.
class GradientBackgroundView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(GradientBackgroundViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool hideOn26 READ hideOn26 CONSTANT)
    Q_PROPERTY(bool isClear READ isClear NOTIFY changed)
    Q_PROPERTY(QColor topColor READ topColor NOTIFY changed)
    Q_PROPERTY(QColor bottomColor READ bottomColor NOTIFY changed)
    Q_PROPERTY(QColor backingColor READ backingColor NOTIFY changed)

public:
    GradientBackgroundView(platform::Environment *environment, bool hideOn26, QObject *parent = nullptr);

    bool hideOn26() const { return m_hideOn26; }
    // Nothing is drawn: version 26 or later and hideOn26.
    bool isClear() const;
    // The gradient runs from the top colour to the bottom colour.
    QColor topColor() const;
    QColor bottomColor() const;
    QColor backingColor() const;

signals:
    void changed();

private:
    bool isDark() const;
    QColor accent(double opacity) const;

    QPointer<platform::Environment> m_environment;
    bool m_hideOn26;
};

} // namespace screens
