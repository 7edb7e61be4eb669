/*
 * Holds a sheet's detents and drag-indicator setting, and keeps the derived dragIndicatorShown in
 * step with both.
 */
#include "PresentationOptions.h"

#include "platform/foundation/AssignProperty.h"

namespace platform {

PresentationOptions::PresentationOptions(QObject *parent)
    : QObject(parent)
{
}

void PresentationOptions::setDetents(const QStringList &detents)
{
    QStringList cleaned;
    // Known names are kept in the fixed order medium, large, whatever the input order. Duplicates
    // and unknown names drop out, so {"large","x","medium"} becomes {medium, large}.
    for (const QString &name : {medium, large}) {
        if (detents.contains(name))
            cleaned << name;
    }
    if (cleaned.isEmpty())
        cleaned << large;
    if (cleaned == m_detents)
        return;
    // Only Automatic depends on the detents, so the indicator signal fires only when its result
    // flips.
    const bool shownBefore = dragIndicatorShown();
    m_detents = cleaned;
    emit detentsChanged();
    if (shownBefore != dragIndicatorShown())
        emit dragIndicatorChanged();
}

void PresentationOptions::setDragIndicator(Visibility visibility)
{
    platform::assignProperty(m_dragIndicator, visibility, this, &PresentationOptions::dragIndicatorChanged);
}

bool PresentationOptions::dragIndicatorShown() const
{
    switch (m_dragIndicator) {
    case Visibility::Visible: return true;
    case Visibility::Hidden: return false;
    case Visibility::Automatic: return m_detents.size() > 1;
    }
    return false;
}

} // namespace platform
