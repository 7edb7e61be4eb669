#pragma once

#include "ShareSheetItem.h"
#include "platform/foundation/URL.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// A share button for one text or link. Tapping it presents the share sheet of this desktop: a small sheet of ours
// that copies the item, saves it to a file, or opens it with the default application. (The base is named in full for
// QML's type registration, which does not look into namespaces.)
class ShareLink : public platform::ShareSheetItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString suggestedFileName READ suggestedFileName NOTIFY itemChanged)

public:
    explicit ShareLink(QString item = {}, QObject *parent = nullptr);

    QString item() const override { return m_item; }
    void setItem(const QString &item);
    // Only an item that is a link with a scheme can be handed to another application.
    bool canOpen() const override;
    bool isPresented() const override { return m_presented; }
    void setPresented(bool presented) override;
    QString suggestedFileName() const;
    // The suggested name in the user's documents folder.
    QUrl suggestedFileURL() const override;

    // The share button was tapped.
    Q_INVOKABLE void present();
    void copyItem() override;
    bool saveItem(const QString &fileOrFileURL) override;
    void openItem() override;

private:
    QString m_item;
    // The item as a link that can be opened, read once per item: a long text takes a while to read.
    std::optional<URL> m_url;
    bool m_presented = false;
};

// Who shows the share sheet. The programs show ours; tests record what was shared.
class ShareService {
public:
    virtual ~ShareService() = default;
    virtual void present(ShareLink &link) = 0;

    static ShareService &shared();
    static std::shared_ptr<ShareService> setShared(std::shared_ptr<ShareService> service);
};

class ShareSheetService : public ShareService {
public:
    void present(ShareLink &link) override { link.setPresented(true); }
};

class ShareRecorder : public ShareService {
public:
    void present(ShareLink &link) override { items.push_back(link.item()); }

    std::vector<QString> items;
};

} // namespace platform
