#pragma once

#include <QObject>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace platform {

// What presented content asks of the sheet that shows it: the heights it may stop at and whether the drag
// indicator shows. The content's object owns one; the Sheet reads it.
class PresentationOptions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(QStringList detents READ detents WRITE setDetents NOTIFY detentsChanged)
    Q_PROPERTY(Visibility dragIndicator READ dragIndicator WRITE setDragIndicator NOTIFY dragIndicatorChanged)
    Q_PROPERTY(bool dragIndicatorShown READ dragIndicatorShown NOTIFY dragIndicatorChanged)

public:
    enum class Visibility { Automatic, Visible, Hidden };
    Q_ENUM(Visibility)

    static inline const QString medium = QStringLiteral("medium");
    static inline const QString large = QStringLiteral("large");

    explicit PresentationOptions(QObject *parent = nullptr);

    // In order from the smallest; a sheet opens at the first. Unknown names are left out; none means large.
    QStringList detents() const { return m_detents; }
    void setDetents(const QStringList &detents);
    Visibility dragIndicator() const { return m_dragIndicator; }
    void setDragIndicator(Visibility visibility);
    // Automatic shows the indicator only where the sheet can be resized, that is with more than one detent.
    bool dragIndicatorShown() const;

signals:
    void detentsChanged();
    void dragIndicatorChanged();

private:
    QStringList m_detents{large};
    Visibility m_dragIndicator = Visibility::Automatic;
};

} // namespace platform
