/*
 * Checks how SessionManager pushes saved favourites to the watch. Each sync sends one context
 * whose json entry holds the favourites ordered by descending order index. Nothing is sent without
 * a paired watch or without watch support, and a refused send is written to the console. With the
 * desktop backend, the context lands as a file in the companion folder. ServicesTest's watch fake
 * records every delivered context.
 */
#include "app/services/ServicesFixture.h"

#include "records/watch/CodableFavorite.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace records;

using app::SessionManager;

namespace {
// Collects the URLs, in their encoded order, from the favourites in a delivered context's json
// entry.
QStringList pushedURLs(const QVariantMap &context)
{
    QStringList result;
    // Kept in a variable: a range over value() of a temporary would outlive the optional it points into.
    const auto favorites = decodeFavorites(context.value("json").toByteArray());
    for (const CodableFavorite &favorite : favorites.value())
        result << favorite.url;
    return result;
}
} // namespace

TEST_F(ServicesTest, TheWatchReceivesTheSavedFavouritesLargestOrderIndexFirst)
{
    SessionManager &manager = SessionManager::shared();
    manager.syncFavoritesToWatch();
    ASSERT_EQ(watch->delivered.size(), 1u);
    // With no favourites the context is still sent, holding an empty JSON array.
    EXPECT_EQ(watch->delivered[0], (QVariantMap{{"json", QByteArray("[]")}}));

    addFavorite("low", 1);
    Favorite *high = addFavorite("high", 3);
    addFavorite("middle", 2);
    main().save();
    // Added after the save, this favourite is left out of the next push.
    addFavorite("unsaved", 9);
    manager.syncFavoritesToWatch();
    EXPECT_EQ(pushedURLs(watch->delivered.back()), (QStringList{"high", "middle", "low"}));

    high->setOrderIndex(0);
    // This save also stores unsaved, which then leads the list with order index 9.
    main().save();
    manager.syncFavoritesToWatch();
    manager.syncFavoritesToWatch();
    // Four deliveries in all: every sync sends, even when the context is unchanged.
    ASSERT_EQ(watch->delivered.size(), 4u);
    EXPECT_EQ(pushedURLs(watch->delivered[2]), (QStringList{"unsaved", "middle", "low", "high"}));
    EXPECT_EQ(watch->delivered[3], watch->delivered[2]);
    EXPECT_EQ(platform::WCSession::defaultSession().applicationContext(), watch->delivered[3]);
}

TEST_F(ServicesTest, NothingIsPushedWithoutAPairedWatchAndARefusalIsWrittenToTheConsole)
{
    watch->paired = false;
    SessionManager::shared().syncFavoritesToWatch();
    EXPECT_TRUE(watch->delivered.empty());

    watch->paired = true;
    watch->refusal = "The watch is out of reach.";
    SessionManager::shared().syncFavoritesToWatch();
    EXPECT_EQ(sandbox.consoleLines(), QStringList{"The watch is out of reach."});

    // Without support for watches there is no session at all.
    watch->refusal.reset();
    watch->supported = false;
    // A fresh manager is built after support is switched off; the shared one was created while
    // support was on.
    SessionManager unsupported;
    EXPECT_EQ(unsupported.session(), nullptr);
    unsupported.syncFavoritesToWatch();
    EXPECT_TRUE(watch->delivered.empty());
}

TEST_F(ServicesTest, OnTheDesktopTheContextLandsInTheCompanionsFolder)
{
    platform::WCSession::setBackend(std::make_shared<platform::WatchCompanionFolder>());
    SessionManager manager;
    EXPECT_FALSE(manager.session()->isPaired());
    manager.syncFavoritesToWatch();
    const QString folder = sandbox.appGroup() + "/WatchCompanion";
    // Without the folder no file is written; the backend does not create the folder.
    EXPECT_FALSE(QFile::exists(folder + "/applicationContext.json"));

    ASSERT_TRUE(QDir().mkpath(folder));
    addFavorite("https://a.example/", 1, QString("A"));
    main().save();
    manager.syncFavoritesToWatch();
    QFile file(folder + "/applicationContext.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject context = QJsonDocument::fromJson(file.readAll()).object();
    // The file's json value is Base64 text of the encoded favourites.
    const QByteArray json = QByteArray::fromBase64(context.value("json").toString().toLatin1());
    EXPECT_TRUE(json.startsWith(R"([{"id":")"));
    EXPECT_TRUE(json.endsWith(R"(","url":"https:\/\/a.example\/","title":"A"}])"));
}
