#include "ActionResultView.h"

#include "platform/foundation/AssignProperty.h"
#include "platform/runtime/MainQueue.h"
#include "platform/ui/Localization.h"

namespace screens {

ActionResultView::ActionResultView(platform::Binding<bool> isPresented, QString systemImageName, QString textKey,
                                   platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_isPresented(std::move(isPresented))
    , m_systemImageName(std::move(systemImageName))
    , m_text(platform::localizedString(textKey))
    , m_environment(environment)
    , m_lastSeen(m_isPresented.get())
{
    m_isPresented.onChange(this, [this] { flagAnnounced(); });
}

void ActionResultView::flagAnnounced()
{
    // Owners announce equal writes too; only a change of the value counts, and the value at creation is no change.
    const bool presented = m_isPresented.get();
    if (!platform::assignProperty(m_lastSeen, presented, this, &ActionResultView::isPresentedChanged))
        return;
    if (!presented)
        return;
    // The block outlives this view if need be and is never cancelled. It clears the flag rather than inverting it,
    // so a toast its owner has cleared in the meantime stays cleared instead of coming back.
    platform::MainQueue::asyncAfter(autoHideDelay, [flag = m_isPresented] { flag.set(false); });
}

} // namespace screens
