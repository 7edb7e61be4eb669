#include "ShareSheetItem.h"

#include "Haptics.h"
#include "Localization.h"
#include "platform/foundation/AssignProperty.h"
#include "platform/text/TextStart.h"

#include <QFileInfo>
#include <QVariantMap>

namespace platform {

ShareSheetItem::ShareSheetItem(QObject *parent)
    : QObject(parent)
{
    connect(this, &ShareSheetItem::isPresentedChanged, this, [this] {
        if (isPresented()) {
            setFailure(QString());
        }
        setPresentedReplaceAlert(false);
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
    return {localizedString(QStringLiteral("%1 files (*.%2)")).arg(suffix.toUpper(), suffix), all};
}

void ShareSheetItem::saveChosenFile(const QString &fileOrFileURL)
{
    // Qt's own dialog answers with a bare path for a typed name.
    const QUrl asURL(fileOrFileURL);
    const QString path = asURL.isLocalFile() ? asURL.toLocalFile() : fileOrFileURL;
    const QFileInfo chosen(path);
    // A folder of that name is no file to replace: the save says why it cannot write there.
    if (!path.isEmpty() && (chosen.isSymLink() || (chosen.exists() && !chosen.isDir()))) {
        m_pendingSave = path;
        emit replaceAlertChanged();
        return;
    }
    saveItem(path);
}

void ShareSheetItem::setPresentedReplaceAlert(bool presented)
{
    if (presented || m_pendingSave.isEmpty())
        return;
    m_pendingSave.clear();
    emit replaceAlertChanged();
}

QString ShareSheetItem::replaceAlertTitle() const
{
    return localizedString(QStringLiteral("\u201C%1\u201D already exists. Do you want to replace it?"))
        .arg(QFileInfo(m_pendingSave).fileName());
}

QVariantList ShareSheetItem::replaceAlertButtons()
{
    return {
        QVariantMap{{QStringLiteral("text"), localizedString(QStringLiteral("Replace"))},
                    {QStringLiteral("role"), QStringLiteral("destructive")}},
        QVariantMap{{QStringLiteral("text"), localizedString(QStringLiteral("Cancel"))},
                    {QStringLiteral("role"), QStringLiteral("cancel")}},
    };
}

void ShareSheetItem::replaceAlertButtonChosen(int index)
{
    const QString path = m_pendingSave;
    setPresentedReplaceAlert(false);
    if (index == 0 && !path.isEmpty())
        saveItem(path);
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
