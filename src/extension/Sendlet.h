#pragma once

#include "ActionLoader.h"

#include "platform/extension/ExtensionContext.h"
#include "platform/ui/Environment.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QMimeData;
class QQmlApplicationEngine;
class QQuickWindow;

namespace extension {

class SnapshotAndClose;

// The process of the share extension: one request, one window that shows the loader's sheet or alert. The request
// comes from the command line, or, when that names nothing, from the first drop on the window or paste into it.
// Once the request is completed and the shared code is in the store or given up on, whatever the store still holds
// unsaved is saved and the program ends: in failure when the code could not be stored.
class Sendlet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(extension::ActionLoader *loader READ loader NOTIFY loaderChanged)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)
    // The desktop's keys for paste, for the window's shortcut.
    Q_PROPERTY(QVariantList pasteKeys READ pasteKeys CONSTANT)

public:
    explicit Sendlet(QObject *parent = nullptr);
    ~Sendlet() override;

    // Reads the command line (without the program name) and opens the window; false, with the reason on the
    // console, when the command line is not understood or the window cannot be made.
    bool start(const QStringList &arguments);
    // start(), the event loop, then the final save; the exit code.
    int run(const QStringList &arguments);
    // Help and a command line that is not understood are answered before the GUI starts, as that needs a display:
    // the exit code once the usage is printed, none when the command line names a request.
    static std::optional<int> answerCommandLine(const QStringList &arguments);

    ActionLoader *loader() const { return m_loader; }
    platform::Environment *environment() { return &m_environment; }
    QQuickWindow *window() const;

    // The request of a drop or a paste; ignored once a request runs.
    void receive(const QMimeData &data);
    Q_INVOKABLE void paste();
    QVariantList pasteKeys() const;
    // Ctrl+W and the desktop's own close keys: they close the window whatever it shows.
    static bool isCloseKey(const QKeyEvent &key);
    // The window is being closed by the user: the request ends as if the sheet had been closed.
    Q_INVOKABLE void windowClosing();

    // Saves the store's pending changes, if the store was opened.
    void savePendingChanges();

    // What the program ends with once the request is completed: 0 when a code was stored and shown, 1 when nothing
    // was (the reason is on the console).
    int exitStatus() const { return m_exitStatus; }

signals:
    void loaderChanged();
    // The request was completed; the program ends next.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startRequest(std::vector<std::shared_ptr<platform::NSInputItem>> items);
    void finish();
    ActionContentView *contentView() const;
    bool codeStored() const;
    // What the program ends with when it is ended before the request completed (a signal, the display gone): 0 only
    // when the code is stored, else 1 with the reason.
    int endedFromOutside() const;

    platform::Environment m_environment;
    std::shared_ptr<platform::NSExtensionContext> m_context;
    ActionLoader *m_loader = nullptr;
    SnapshotAndClose *m_snapshot = nullptr;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    bool m_finished = false;
    int m_exitStatus = 0;
};

} // namespace extension
