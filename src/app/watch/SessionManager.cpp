/*
 * Keeps one process-wide manager that, where the platform supports watches, becomes the default
 * watch session's delegate and pushes the saved favourites to it as the application context. A
 * sync reads through a fresh model context, serialises the favourites, and sends the result. A
 * failed fetch stops the sync, and an error from the send is printed.
 */
#include "SessionManager.h"

#include "records/DataModel.h"
#include "records/watch/CodableFavorite.h"

#include "platform/foundation/Console.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreError.h"
#include "platform/foundation/SharedService.h"

namespace app {

using records::DataModel;
using records::Favorite;
using records::makeFavoritesJSON;

using SharedSessionManager = platform::SharedService<SessionManager, SessionManager>;

SessionManager &SessionManager::shared()
{
    return *SharedSessionManager::get();
}

void SessionManager::resetShared(std::shared_ptr<SessionManager> replacement)
{
    SharedSessionManager::replace(std::move(replacement));
}

SessionManager::SessionManager()
{
    // Without watch support m_session stays null, so every sync returns at once.
    if (platform::WCSession::isSupported()) {
        m_session = &platform::WCSession::defaultSession();
        m_session->setDelegate(this);
        m_session->activate();
    }
}

SessionManager::~SessionManager()
{
    // Clears the delegate only while it still points here, so a manager that has since taken over
    // the session keeps it.
    if (m_session && m_session->delegate() == this)
        m_session->setDelegate(nullptr);
}

void SessionManager::syncFavoritesToWatch()
{
    // Nothing is sent while no watch is paired.
    if (!m_session || !m_session->isPaired())
        return;
    // A fresh context: what is saved, not the main context's pending changes.
    platform::store::ModelContext context(DataModel::shared().modelContainer());
    QList<Favorite *> favorites;
    // When the fetch fails, nothing is sent.
    if (!platform::store::runOrPrint([&] {
            favorites = context.fetch<Favorite>({{QStringLiteral("orderIndex"), platform::store::SortOrder::reverse}});
        }))
        return;
    QVariantMap applicationContext;
    // When serialisation fails, the context goes out without a json key.
    if (const std::optional<QByteArray> json = makeFavoritesJSON(favorites))
        applicationContext.insert(QStringLiteral("json"), *json);
    else
        applicationContext.remove(QStringLiteral("json"));
    if (!m_session)
        return;
    if (const std::optional<QString> error = m_session->updateApplicationContext(applicationContext))
        platform::print(*error);
}

} // namespace app
