#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQmlIntegration/qqmlintegration.h>

namespace platform {

// The mouse wheel over a sheet: turned towards the user over a sheet below its largest height, it lifts the sheet to
// the next height, as a drag on its grip does; after that the wheel scrolls the sheet's content. Only the sheet that
// has the keyboard (the top one, where sheets stack) is lifted.
class SheetWheel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The sheet (its detents and selectedDetent) and the part of the window it covers.
    Q_PROPERTY(QObject *sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    Q_PROPERTY(QQuickItem *area READ area WRITE setArea NOTIFY areaChanged)

public:
    explicit SheetWheel(QObject *parent = nullptr);

    QObject *sheet() const { return m_sheet; }
    void setSheet(QObject *sheet);
    QQuickItem *area() const { return m_area; }
    void setArea(QQuickItem *area);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void sheetChanged();
    void areaChanged();

private:
    void watchWindow(QQuickWindow *window);

    QPointer<QObject> m_sheet;
    QPointer<QQuickItem> m_area;
    QPointer<QQuickWindow> m_window;
};

} // namespace platform
