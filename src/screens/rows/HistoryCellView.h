#pragma once

#include "CodeRowView.h"

#include "screens/components/AddRoundedBackground.h"

#include "platform/ui/Environment.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

class QQuickItem;
#include <optional>

namespace screens {

// One row of a list of codes: link-kind icon, the text (under a title when there is one), a tap that highlights
// the row for a moment, and a swipe to the left that deletes it. Without a delete action the row cannot be dragged.
// Its QML file forwards the tap, the drag's translation and the drag's grab changes here.
// The base is named in full: QML's type registrar takes it as written, and would not find it otherwise.
class HistoryCellView : public screens::CodeRowView {
    Q_OBJECT
    QML_NAMED_ELEMENT(HistoryCellViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool dragEnabled READ dragEnabled CONSTANT)
    Q_PROPERTY(double currentLocation READ currentLocation NOTIFY currentLocationChanged)
    // Whether the last change of currentLocation eases into place (0.3 s, ease-out) rather than following the drag.
    Q_PROPERTY(bool animatesLocation READ animatesLocation NOTIFY currentLocationChanged)
    Q_PROPERTY(bool showsDeleteMark READ showsDeleteMark NOTIFY currentLocationChanged)
    Q_PROPERTY(bool gestureIdle READ gestureIdle NOTIFY gestureIdleChanged)
    Q_PROPERTY(bool isGestureActive READ isGestureActive NOTIFY isGestureActiveChanged)
    Q_PROPERTY(bool isPreparedToDelete READ isPreparedToDelete NOTIFY isPreparedToDeleteChanged)
    Q_PROPERTY(bool isTapped READ isTapped NOTIFY isTappedChanged)
    // How far a removed row slides out: the width of the screen the list lives in (its window here).
    Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY screenWidthChanged)
    Q_PROPERTY(screens::AddRoundedBackground *background READ background CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)

public:
    using Action = std::function<void()>;

    static constexpr double deleteLimit = -200;
    static constexpr double showDeleteIconLimit = -100;
    static constexpr double bottomStayPosition = -50;
    static constexpr double minimumDragDistance = 20;
    static constexpr double tapHighlightDuration = 0.3;
    static constexpr double settleDuration = 0.3;
    static constexpr double cornerRadius = 12;

    HistoryCellView(std::optional<QString> title, QString url, Action showAction, Action deleteAction,
                    platform::Environment *environment, QObject *parent = nullptr);

    bool dragEnabled() const { return bool(m_deleteAction); }
    double currentLocation() const { return m_currentLocation; }
    bool animatesLocation() const { return m_animatesLocation; }
    bool showsDeleteMark() const { return m_currentLocation < showDeleteIconLimit; }
    double startDragLocation() const { return m_startDragLocation; }
    bool gestureIdle() const { return m_gestureIdle; }
    bool isGestureActive() const { return m_isGestureActive; }
    bool isPreparedToDelete() const { return m_isPreparedToDelete; }
    bool isTapped() const { return m_isTapped; }
    double screenWidth() const { return m_screenWidth; }
    void setScreenWidth(double width);
    AddRoundedBackground *background() const { return m_background; }
    platform::Environment *environment() const { return m_environment; }

    // A single tap on the row.
    Q_INVOKABLE void tap();
    // A key pressed on the focused row (its item): Return, Enter and Space tap it; Delete and BackSpace delete it as
    // a swipe does, the keyboard going on to the next row. Whether the key was taken.
    Q_INVOKABLE bool keyPressed(int key, bool autoRepeat, QQuickItem *row);
    // The tap handler's tap, with where the pointer went down and where it was lifted: lifted further away than a
    // drag's minimum distance, the press was a scroll of the screen (which held the pointer meanwhile) and no tap.
    Q_INVOKABLE void tapReleased(QPointF pressPosition, QPointF releasePosition);
    // The drag gesture is recognised (past the minimum distance) or no longer; a drag that ends without the
    // drag-ended step was cancelled by the toolkit and returns the row to rest.
    Q_INVOKABLE void setIsGestureActive(bool active);
    // The recognised drag moved; the horizontal translation since it began.
    Q_INVOKABLE void dragChanged(double translationX);
    // The recognised drag was released.
    Q_INVOKABLE void dragEnded();
    // A grab change of the QML drag handler (a QPointingDevice::GrabTransition): exclusive grab = recognised,
    // exclusive ungrab = released, exclusive cancel = cancelled by the toolkit.
    Q_INVOKABLE void dragGrabChanged(int transition);

signals:
    void currentLocationChanged();
    void gestureIdleChanged();
    void isGestureActiveChanged();
    void isPreparedToDeleteChanged();
    void isTappedChanged();
    void screenWidthChanged();

private:
    void setCurrentLocation(double location, bool animated);
    void setGestureIdle(bool idle);
    void setIsPreparedToDelete(bool prepared);
    void setIsTapped(bool tapped);
    void returnToRest();

    Action m_showAction;
    Action m_deleteAction;
    QPointer<platform::Environment> m_environment;
    AddRoundedBackground *m_background;
    double m_currentLocation = 0;
    bool m_animatesLocation = false;
    double m_startDragLocation = 0;
    bool m_gestureIdle = true;
    bool m_isGestureActive = false;
    bool m_isPreparedToDelete = false;
    bool m_isTapped = false;
    double m_screenWidth = 0;
};

} // namespace screens
