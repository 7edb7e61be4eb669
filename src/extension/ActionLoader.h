#pragma once

#include "ActionContentView.h"

#include "platform/foundation/URL.h"
#include "platform/extension/ExtensionContext.h"
#include "platform/ui/Environment.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

namespace extension {

// Sendlet's principal view: reads every attachment of the share request, finds the code text (a QR code in an
// image, else a link, else a plain text) and hosts the content view with it, or tells the user that nothing usable
// was shared. It also offers the two ways out the content view uses: completing the request and opening a link.
class ActionLoader : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ActionLoaderObject)
    QML_UNCREATABLE("made by the C++ side only")
    // The hosted root view; none until content was found.
    Q_PROPERTY(extension::ActionContentView *contentView READ contentView NOTIFY contentViewChanged)
    Q_PROPERTY(bool isPresentedNoContentAlert READ isPresentedNoContentAlert WRITE setIsPresentedNoContentAlert
                   NOTIFY isPresentedNoContentAlertChanged)
    Q_PROPERTY(QString noContentTitle READ noContentTitle CONSTANT)
    Q_PROPERTY(platform::Environment *environment READ environment CONSTANT)

public:
    // The wait before the no-content alert (seconds).
    static constexpr double noContentAlertDelay = 0.3;

    ActionLoader(std::shared_ptr<platform::NSExtensionContext> extensionContext, platform::Environment *environment,
                 QObject *parent = nullptr);
    ~ActionLoader() override;

    platform::NSExtensionContext *extensionContext() const { return m_extensionContext.get(); }
    platform::Environment *environment() const { return m_environment; }
    std::optional<QString> qrContent() const { return m_qrContent; }
    ActionContentView *contentView() const { return m_contentView; }
    bool isPresentedNoContentAlert() const { return m_isPresentedNoContentAlert; }
    void setIsPresentedNoContentAlert(bool presented);
    QString noContentTitle() const;

    // Starts analytics and the loading; presents once the loading is done.
    void viewDidLoad();
    // Runs the three passes over the attachments and fills qrContent; `done` runs afterwards.
    void loadContent(std::function<void()> done);
    void presentContent();
    // Hands the link to the desktop; true when it was handed over (the answer comes later, on the console).
    bool openURL(const platform::URL &url);
    bool openURLFromContent(const platform::URL &url);
    void closeExtension();
    // The alert's "OK".
    Q_INVOKABLE void completeAfterNoContent();

    // Reads the text of a QR code in an image: the one place the loader does so.
    static std::optional<QString> readCode(const QImage &image);
    using CodeReader = std::function<std::optional<QString>(const QImage &image)>;
    // Tests put in a reader they control.
    void setCodeReader(CodeReader reader) { m_readCode = std::move(reader); }

signals:
    void contentViewChanged();
    void isPresentedNoContentAlertChanged();

private:
    std::shared_ptr<platform::NSExtensionContext> m_extensionContext;
    QPointer<platform::Environment> m_environment;
    std::optional<QString> m_qrContent;
    ActionContentView *m_contentView = nullptr;
    bool m_isPresentedNoContentAlert = false;
    CodeReader m_readCode = &ActionLoader::readCode;
};

} // namespace extension
