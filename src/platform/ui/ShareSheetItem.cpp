#include "ShareSheetItem.h"

#include "Haptics.h"
#include "Localization.h"
#include "platform/foundation/AssignProperty.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

namespace platform {

ShareSheetItem::ShareSheetItem(QObject *parent)
    : QObject(parent)
{
    connect(this, &ShareSheetItem::isPresentedChanged, this, [this] {
        if (isPresented()) {
            setFailure(QString());
            m_saveName.clear();
        }
        setPresentedReplaceAlert(false);
    });
}

QStringList ShareSheetItem::saveNameFilters() const
{
    const QString all = localizedString(QStringLiteral("All files (*)"));
    const QString suffix = QFileInfo(suggestedFileURL().fileName()).suffix();
    if (suffix.isEmpty())
        return {all};
    return {localizedString(QStringLiteral("%1 files (*.%2)")).arg(suffix.toUpper(), suffix), all};
}

void ShareSheetItem::keepSaveChoice(QObject *dialog)
{
    if (!dialog || !dialog->property("visible").toBool())
        return;
    // What the dialog is given while open waits for its next opening: the open one is Qt's own, in the window.
    QObject *shown = nullptr;
    auto *window = dialog->property("parentWindow").value<QObject *>();
    for (QObject *child : window ? window->children() : QObjectList()) {
        if (child->inherits("QQuickFileDialogImpl") && child->property("visible").toBool())
            shown = child;
    }
    // The dialog answers with a bare path for a typed name.
    const QUrl selected = dialog->property("selectedFile").toUrl();
    const QString path = selected.isLocalFile() ? selected.toLocalFile() : selected.path();
    const QUrl folder = dialog->property("currentFolder").toUrl();
    if (!path.isEmpty() && !QFileInfo(path).isDir()) {
        m_saveName = QFileInfo(path).fileName();
    } else if (path.isEmpty() && folder.isLocalFile() && shown) {
        if (m_saveName.isEmpty())
            m_saveName = suggestedFileURL().fileName();
        shown->setProperty("selectedFile", QUrl::fromLocalFile(QDir(folder.toLocalFile()).filePath(m_saveName)));
    }
    // Its name field is filled at its first opening only.
    if (shown && !m_saveName.isEmpty() && shown->property("fileName").toString() != m_saveName)
        shown->setProperty("fileName", m_saveName);
}

void ShareSheetItem::saveChosenFile(const QString &fileOrFileURL)
{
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
