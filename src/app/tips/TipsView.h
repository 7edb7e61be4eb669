#pragma once

#include "platform/ui/Binding.h"
#include "platform/ui/Environment.h"
#include "platform/ui/SimultaneousDrag.h"
#include "records/settings/PublicSettings.h"
#include "screens/components/AddRoundedBackground.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

// The onboarding card at the top of the main screen while the onboarding is not hidden: three pages with dots,
// "Prev", "Next" and "Close", and swipes between them. While page 1 shows, the card has the main screen highlight
// the import bar. "Close" hides the onboarding for good (until the settings turn it on again).
class TipsView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TipsViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(bool direction READ direction NOTIFY directionChanged)
    Q_PROPERTY(bool animationTrigger READ animationTrigger NOTIFY animationTriggerChanged)
    Q_PROPERTY(bool toolbarHighlighted READ toolbarHighlighted NOTIFY toolbarHighlightedChanged)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(screens::AddRoundedBackground *background READ background CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)
    Q_PROPERTY(QImage firstSampleCode READ firstSampleCode CONSTANT)
    Q_PROPERTY(QImage secondSampleCode READ secondSampleCode CONSTANT)
    // The tip rows of pages 1 and 2 as {symbol, text}; a divider goes before the last row of each.
    Q_PROPERTY(QVariantList importRows READ importRows CONSTANT)
    Q_PROPERTY(QVariantList anywhereRows READ anywhereRows NOTIFY anywhereRowsChanged)
    // The swipe: a drag on the card recognised beside its buttons and the scroll view around it.
    Q_PROPERTY(platform::SimultaneousDrag *swipe READ swipe CONSTANT)

public:
    static constexpr int lastPage = 2;
    // How long after an action its page change is applied.
    static constexpr double pageChangeDelay = 0.1;
    // A drag that ends further than this from its start vertically is no swipe.
    static constexpr double swipeVerticalLimit = 30;
    // How far the pointer moves before a drag on the card is one.
    static constexpr double swipeMinimumDistance = 5;

    // The main screen hands in its import-bar highlight and the first page (0).
    TipsView(platform::Binding<bool> toolbarHighlighted, int page, platform::Environment *environment,
             records::PublicSettings *settings = nullptr, QObject *parent = nullptr);

    int page() const { return m_page; }
    bool direction() const { return m_direction; }
    bool animationTrigger() const { return m_animationTrigger; }
    bool toolbarHighlighted() const { return m_toolbarHighlighted.get(); }
    double radius() const { return 12; }
    screens::AddRoundedBackground *background() const { return m_background; }
    platform::Environment *environment() const { return m_environment; }
    QImage firstSampleCode() const { return m_firstSampleCode; }
    QImage secondSampleCode() const { return m_secondSampleCode; }
    QVariantList importRows() const;
    QVariantList anywhereRows() const;

    Q_INVOKABLE QString localized(const QString &key) const;

    Q_INVOKABLE void showPreviousTip();
    Q_INVOKABLE void showNextTip();
    Q_INVOKABLE void closeTips();
    // The end of a drag on the card, with its final translation.
    Q_INVOKABLE void handleTipsSwipe(double width, double height);
    platform::SimultaneousDrag *swipe() const { return m_swipe; }
    // Page 0 came on screen: its sample codes make their entrance, once.
    Q_INVOKABLE void firstPageAppeared();

signals:
    void pageChanged();
    void directionChanged();
    void animationTriggerChanged();
    void toolbarHighlightedChanged();
    void anywhereRowsChanged();

private:
    void setDirection(bool forward);
    // Moves by step 0.1 s from now; the bounds are checked again when the move is applied.
    void schedulePageChange(int step);

    platform::Binding<bool> m_toolbarHighlighted;
    QPointer<platform::Environment> m_environment;
    QPointer<records::PublicSettings> m_settings;
    screens::AddRoundedBackground *m_background;
    QImage m_firstSampleCode;
    QImage m_secondSampleCode;
    int m_page;
    bool m_direction = false;
    bool m_animationTrigger = false;
    platform::SimultaneousDrag *m_swipe;
};

} // namespace app
