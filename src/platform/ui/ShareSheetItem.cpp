/*
 * Base of the share sheet's item: subclasses supply the item and its actions, and this code
 * derives what the sheet shows from them. It also keeps the failure text, which subclasses set
 * through reportFailure and which is cleared each time the sheet is presented.
 */
#include "ShareSheetItem.h"

#include "Haptics.h"
#include "Localization.h"
#include "platform/foundation/AssignProperty.h"
#include "platform/text/TextStart.h"

#include <QFileInfo>

namespace platform {

ShareSheetItem::ShareSheetItem(QObject *parent)
    : QObject(parent)
{
    // Cleared only on presenting, not on closing, so the last failure stays until the sheet opens
    // again.
    connect(this, &ShareSheetItem::isPresentedChanged, this, [this] {
        if (isPresented())
            setFailure(QString());
    });
}

QString ShareSheetItem::shownItem() const
{
    return textStart(item(), shownItemLength);
}

QStringList ShareSheetItem::saveNameFilters() const
{
    const QString all = localizedString(QStringLiteral("All files (*)"));
    const QString suffix = QFileInfo(suggestedFileURL().fileName()).suffix();
    if (suffix.isEmpty())
        return {all};
    // With a suggested name of "report.pdf" the suffix is "pdf", giving the PDF filter first and
    // the any-file filter second.
    return {localizedString(QStringLiteral("%1 files (*.%2)")).arg(suffix.toUpper(), suffix), all};
}

void ShareSheetItem::reportFailure(const QString &key)
{
    setFailure(localizedString(key));
    Haptics::shared().play(Haptics::Feedback::Error);
}

void ShareSheetItem::setFailure(const QString &failure)
{
    platform::assignProperty(m_failure, failure, this, &ShareSheetItem::failureChanged);
}

} // namespace platform
