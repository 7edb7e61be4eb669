#pragma once

#include "platform/foundation/URL.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <vector>

namespace platform {

// The document picker: the desktop's file or folder dialog, limited to the given types. The dialog (or a test)
// hands its answer to pick() or cancel(); the delegate hears of it.
class DocumentPickerViewController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(QStringList contentTypes READ contentTypes CONSTANT)
    Q_PROPERTY(bool asCopy READ asCopy CONSTANT)
    Q_PROPERTY(bool picksFolders READ picksFolders CONSTANT)
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)
    Q_PROPERTY(bool allowsMultipleSelection READ allowsMultipleSelection WRITE setAllowsMultipleSelection
                   NOTIFY allowsMultipleSelectionChanged)

public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void documentPickerDidPickDocumentsAtURLs(DocumentPickerViewController &, const std::vector<URL> &) {}
        virtual void documentPickerWasCancelled(DocumentPickerViewController &) {}
    };

    DocumentPickerViewController(QStringList forOpeningContentTypes, bool asCopy, QObject *parent = nullptr);

    QStringList contentTypes() const { return m_types; }
    bool asCopy() const { return m_asCopy; }
    bool picksFolders() const;
    QStringList nameFilters() const;
    bool allowsMultipleSelection() const { return m_multiple; }
    void setAllowsMultipleSelection(bool allows);
    // Not owned; it must outlive the picker or be cleared.
    void setDelegate(Delegate *delegate) { m_delegate = delegate; }
    Delegate *delegate() const { return m_delegate; }

    // The chosen items; only the first without multiple selection. With asCopy the delegate gets copies in a fresh
    // temporary folder instead (items that cannot be copied are left out).
    Q_INVOKABLE void pick(const QList<QUrl> &urls);
    Q_INVOKABLE void cancel();

signals:
    void allowsMultipleSelectionChanged();
    // The picker is done, by a pick or a cancel.
    void finished();

private:
    QStringList m_types;
    bool m_asCopy = false;
    bool m_multiple = false;
    Delegate *m_delegate = nullptr;
};

} // namespace platform
