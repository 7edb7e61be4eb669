#pragma once

#include "screens/components/AddRoundedBackground.h"
#include "screens/rows/CodeRowView.h"

#include "platform/runtime/MainQueue.h"
#include "platform/ui/Environment.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

namespace screens {

// One favourite in the reorderable list: icon, title and text on the rounded background, a tap that lights the row
// for a moment, and a long press that asks the list to lift the row at its last measured place. Its QML file
// forwards the tap, the pointer's press, moves and release, and the row's frame in the list's coordinate space.
// The base is named in full: QML's type registrar takes it as written, and would not find it otherwise.
class FavoriteCellView : public screens::CodeRowView {
    Q_OBJECT
    QML_NAMED_ELEMENT(FavoriteCellViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool isTapped READ isTapped NOTIFY isTappedChanged)
    Q_PROPERTY(double thisCellHeight READ thisCellHeight NOTIFY frameChanged)
    Q_PROPERTY(double thisCellPosition READ thisCellPosition NOTIFY frameChanged)
    Q_PROPERTY(screens::AddRoundedBackground *background READ background CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)

public:
    using TapAction = std::function<void()>;
    using DragAction = std::function<void(double top, double height)>;
    // Moves the row's favourite one place up (-1) or down (1).
    using MoveAction = std::function<void(int places)>;

    static constexpr double minimumPressDuration = 0.5;
    static constexpr double maximumPressMovement = 10;
    static constexpr double tapHighlightDuration = 0.3;
    static constexpr double cornerRadius = 12;

    FavoriteCellView(std::optional<QString> title, QString url, TapAction tapAction, DragAction dragAction,
                     platform::Environment *environment, QObject *parent = nullptr);
    ~FavoriteCellView() override;

    bool isTapped() const { return m_isTapped; }
    double thisCellHeight() const { return m_thisCellHeight; }
    double thisCellPosition() const { return m_thisCellPosition; }
    AddRoundedBackground *background() const { return m_background; }
    platform::Environment *environment() const { return m_environment; }

    void setMoveAction(MoveAction action) { m_moveAction = std::move(action); }

    // A single tap on the row.
    Q_INVOKABLE void handleRowTap();
    // A key pressed on the focused row: Return, Enter and Space tap it; Alt+Up and Alt+Down move it one place.
    // Whether the key was taken.
    Q_INVOKABLE bool keyPressed(int key, int modifiers, bool autoRepeat);
    // The row's tap gesture ended: a tap, unless that same press has lifted the row.
    Q_INVOKABLE void tapEnded();
    // The pointer went down on the row, moved, or let go (positions in any fixed frame, e.g. the window's).
    Q_INVOKABLE void pressBegan(double x, double y);
    Q_INVOKABLE void pressMoved(double x, double y);
    Q_INVOKABLE void pressEnded();
    // The frame observer: the row's top edge in the list's coordinate space and its height.
    Q_INVOKABLE void observeFrame(double minY, double height);

signals:
    void isTappedChanged();
    void frameChanged();

private:
    void setIsTapped(bool tapped);
    void cancelLongPress();

    TapAction m_tapAction;
    DragAction m_dragAction;
    MoveAction m_moveAction;
    QPointer<platform::Environment> m_environment;
    AddRoundedBackground *m_background;
    double m_thisCellHeight = 0;
    double m_thisCellPosition = 0;
    bool m_isTapped = false;
    QPointF m_pressStart;
    bool m_pressLifted = false;
    std::shared_ptr<platform::Timer> m_longPress;
};

} // namespace screens
