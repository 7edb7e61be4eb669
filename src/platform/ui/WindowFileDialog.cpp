#include "WindowFileDialog.h"

#include "platform/foundation/AssignProperty.h"
#include "platform/foundation/Console.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QQuickWindow>
#include <QScreen>

#include <algorithm>

namespace platform {

WindowFileDialog::WindowFileDialog(QQuickItem *parent)
    : QQuickItem(parent)
{
}

WindowFileDialog::~WindowFileDialog()
{
    if (m_dialog) {
        disconnect(m_dialog, nullptr, this, nullptr);
        delete m_dialog.data();
    }
}

void WindowFileDialog::setTitle(const QString &title)
{
    assignProperty(m_title, title, this, &WindowFileDialog::titleChanged);
}

void WindowFileDialog::setMode(Mode mode)
{
    assignProperty(m_mode, mode, this, &WindowFileDialog::modeChanged);
}

void WindowFileDialog::setNameFilters(const QStringList &filters)
{
    assignProperty(m_nameFilters, filters, this, &WindowFileDialog::nameFiltersChanged);
}

bool WindowFileDialog::isOpen() const
{
    return !m_dialog.isNull();
}

qsizetype WindowFileDialog::stemLength(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : fileName.size();
}

void WindowFileDialog::open(const QUrl &place)
{
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    // Widgets need the application object of their own kind; a program without one gets no dialog, as a cancel.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        print(QStringLiteral("No file dialog: the program runs without widgets"));
        QMetaObject::invokeMethod(this, &WindowFileDialog::rejected, Qt::QueuedConnection);
        return;
    }
    const QString path = place.isLocalFile() ? place.toLocalFile() : place.toString();
    auto *dialog = new QFileDialog(nullptr, m_title);
    m_dialog = dialog;
    if (!m_nameFilters.isEmpty())
        dialog->setNameFilters(m_nameFilters);
    if (m_mode == SaveFile) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->selectFile(path);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setDirectory(path);
    }
    // Only a native window takes a transient parent; the desktop's own dialog takes the same one from it.
    if (QQuickWindow *beneath = window()) {
        dialog->winId();
        dialog->windowHandle()->setTransientParent(beneath);
    }
    connect(dialog, &QDialog::finished, this, &WindowFileDialog::finish);
    // Window-modal, and without a loop of its own.
    dialog->open();
    centre(dialog, window());
    // Typing replaces the name and keeps its kind, as in the desktop's dialogs.
    if (auto *name = qobject_cast<QLineEdit *>(dialog->focusWidget()); name && m_mode == SaveFile)
        name->setSelection(0, int(stemLength(name->text())));
    emit isOpenChanged();
}

void WindowFileDialog::reject()
{
    if (m_dialog)
        m_dialog->reject();
}

void WindowFileDialog::finish(int result)
{
    QFileDialog *dialog = m_dialog;
    m_dialog = nullptr;
    QUrl chosen;
    if (dialog) {
        const QList<QUrl> urls = dialog->selectedUrls();
        if (result == QDialog::Accepted && !urls.isEmpty())
            chosen = urls.first();
        disconnect(dialog, nullptr, this, nullptr);
        dialog->deleteLater();
    }
    // The keyboard goes back to the window beneath, where no window manager hands it over.
    if (QQuickWindow *beneath = window(); beneath && beneath->isVisible())
        beneath->requestActivate();
    emit isOpenChanged();
    if (!chosen.isEmpty())
        emit accepted(chosen);
    else
        emit rejected();
}

void WindowFileDialog::centre(QWidget *dialog, const QWindow *over)
{
    // The desktop's own dialog places itself.
    if (!over || !dialog->windowHandle() || !dialog->windowHandle()->isVisible())
        return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    // Kept on the screen, its title bar first.
    const QRect available = over->screen() ? over->screen()->availableGeometry() : frame;
    frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width())));
    frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height())));
    dialog->move(frame.topLeft());
}

} // namespace platform
