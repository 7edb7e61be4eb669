#pragma once

#include "app/services/ServicesFixture.h"
#include "common/qr/QRToolkit.h"
#include "records/DataMigrationPlan.h"
#include "records/DataModel.h"

#include "platform/services/Analytics.h"
#include "platform/foundation/Identifiers.h"
#include "platform/services/URLOpener.h"
#include "platform/runtime/WallClock.h"
#include "platform/services/WatchSession.h"
#include "platform/services/WidgetCenter.h"
#include "platform/extension/ExtensionContext.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace records;

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace extension_tests {

// One attachment of a scripted request: the types it offers and what its load delivers.
inline std::shared_ptr<platform::NSItemProvider> attachment(const QStringList &types, const QVariant &item,
                                                             const std::optional<QString> &error = std::nullopt)
{
    auto provider = std::make_shared<platform::NSItemProvider>();
    provider->registerItem(types, [item, error](const platform::NSItemProvider::Completion &completion) {
        completion(item, error);
    });
    return provider;
}

// An attachment that offers a different item for each type.
inline std::shared_ptr<platform::NSItemProvider> attachment(const std::vector<std::pair<QString, QVariant>> &items)
{
    auto provider = std::make_shared<platform::NSItemProvider>();
    for (const auto &[type, item] : items) {
        provider->registerItem(type, [item](const platform::NSItemProvider::Completion &completion) {
            completion(item, std::nullopt);
        });
    }
    return provider;
}

// A request of one input item per attachment.
inline std::shared_ptr<platform::NSExtensionContext>
request(const std::vector<std::shared_ptr<platform::NSItemProvider>> &attachments)
{
    std::vector<std::shared_ptr<platform::NSInputItem>> items;
    for (const auto &provider : attachments) {
        auto item = std::make_shared<platform::NSExtensionItem>();
        item->attachments.push_back(provider);
        items.push_back(item);
    }
    return std::make_shared<platform::NSExtensionContext>(std::move(items));
}

// A screenshot-like picture: a QR code of the text on a grey page, or the page alone.
inline QImage picture(const std::optional<QString> &code)
{
    QImage page(600, 800, QImage::Format_RGB32);
    page.fill(QColor(230, 230, 235));
    if (code) {
        QPainter painter(&page);
        painter.drawImage(QPoint(150, 250), *WendricCommon::QRToolkit::generateFrom(*code, 300));
    }
    return page;
}

// The services' sandbox (its store as DataModel.shared, a watch recorder, a fresh session manager and widget
// counter), with recorders for analytics and the desktop.
class ExtensionTest : public ServicesTest {
protected:
    ExtensionTest()
    {
        previousAnalytics = platform::Analytics::setClient(analytics);
        previousOpener = platform::URLOpener::setShared(opener);
    }
    ~ExtensionTest() override
    {
        platform::URLOpener::setShared(previousOpener);
        platform::Analytics::setClient(previousAnalytics);
    }

    // What another program sees: the saved rows only.
    template <typename T>
    QStringList savedURLs()
    {
        platform::store::ModelContext fresh(DataModel::shared().modelContainer());
        QStringList urls;
        for (const T *record : fresh.fetch<T>())
            urls << record->url();
        return urls;
    }

    Favorite *storeFavorite(const QString &url, double orderIndex, std::optional<QString> title = std::nullopt)
    {
        Favorite *favorite = addFavorite(url, orderIndex, std::move(title));
        main().save();
        return favorite;
    }
    History *storeHistory(const QString &url)
    {
        History *history = addHistory(url);
        main().save();
        return history;
    }

    std::shared_ptr<platform::AnalyticsRecorder> analytics = std::make_shared<platform::AnalyticsRecorder>();
    std::shared_ptr<platform::URLOpenerRecorder> opener = std::make_shared<platform::URLOpenerRecorder>();

private:
    std::shared_ptr<platform::Analytics::Client> previousAnalytics;
    std::shared_ptr<platform::URLOpener> previousOpener;
};

} // namespace extension_tests
