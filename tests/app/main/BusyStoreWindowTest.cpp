#include "app/main/MainScreenFixture.h"

#include "platform/ui/Haptics.h"
#include "platform/ui/Pasteboard.h"
#include "screens/favorites/FavoriteListView.h"
#include "screens/detail/QRDetailView.h"
#include "screens/detail/QRDetailViewObject.h"

#include "support/HeldWriteLock.h"

#include <QProcess>

using namespace records;

namespace {

using main_screen::MainScreen;
using main_screen::MainScreenTest;
using testing_support::FullDisk;
using testing_support::HeldWriteLock;
using testing_support::ScopedEnv;

// The main screen over twenty history entries, a memory pasteboard and recorded haptics.
class BusyStoreWindow : public MainScreenTest {
protected:
    BusyStoreWindow()
        : pasteboard(std::make_shared<platform::MemoryPasteboard>())
    {
        previousPasteboard = platform::Pasteboard::setGeneral(pasteboard);
        previousHaptics = platform::Haptics::setShared(haptics);
        fill(0, DataModel::historyCap);
    }
    ~BusyStoreWindow() override
    {
        screen.reset();
        platform::Haptics::setShared(previousHaptics);
        platform::Pasteboard::setGeneral(previousPasteboard);
    }

    QString storePath() const { return sandbox.appGroup() + "/Tessaly.sqlite"; }

    // Pastes a text and waits for its detail sheet; the id of the entry shown. Whether the sheet ever said "Not
    // saved" is noted from its first moment on.
    QString paste(const QString &text)
    {
        screens::HistoryListView *list = screen->content().historyList();
        QObject::connect(list, &screens::HistoryListView::detailViewChanged, list, [this, list] {
            screens::QRDetailView *detail = list->detailView();
            if (!detail)
                return;
            const auto note = [this, detail] { toldNotSaved |= detail->notSavedToast()->isPresented(); };
            note();
            QObject::connect(detail->notSavedToast(), &screens::ActionResultView::isPresentedChanged, detail, note);
        });
        pasteboard->setString(text);
        screen->click(item(QStringLiteral("pasteButton")));
        EXPECT_TRUE(MainScreen::waitFor([&] {
            return list->isPresentedDetailSheet() && list->detailView()
                   && list->detailView()->viewObject()->url() == text;
        }));
        return list->detailView() ? list->detailView()->viewObject()->id() : QString();
    }

    // The window closes and the program ends: what its store still holds unsaved is written as it goes.
    void endProgram()
    {
        screen.reset();
        DataModel::resetShared();
    }

    // The stored entries by id, read afresh from the file.
    QMap<QString, QString> stored() const
    {
        platform::store::ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(),
                                                  DataModel::configuration(storePath()));
        platform::store::ModelContext reader(container);
        QMap<QString, QString> entries;
        for (const History *history : reader.fetch<History>())
            entries.insert(history->uuid(), history->url());
        return entries;
    }

    QStringList listed() const
    {
        QStringList ids;
        for (const History *history : screen->content().historyList()->histories()->resultsAs<History>())
            ids << history->uuid();
        return ids;
    }

    std::shared_ptr<platform::MemoryPasteboard> pasteboard;
    std::shared_ptr<platform::Pasteboard> previousPasteboard;
    std::shared_ptr<platform::HapticsRecorder> haptics = std::make_shared<platform::HapticsRecorder>();
    std::shared_ptr<platform::Haptics> previousHaptics;
    bool toldNotSaved = false;
};

// Another program's long save: the window goes on drawing with the pasted code in its sheet, and the code is saved
// under the history's rules as soon as the store is free.
TEST_F(BusyStoreWindow, APasteBehindAnotherProgramsSaveIsShownAtOnceAndSavedWhenTheStoreIsFree)
{
    open();
    HeldWriteLock lock(storePath());
    ASSERT_TRUE(lock.held());
    const QString id = paste(QStringLiteral("history 7"));
    ASSERT_FALSE(id.isEmpty());

    bool drawn = false;
    QObject::connect(screen->window(), &QQuickWindow::frameSwapped, screen->window(), [&drawn] { drawn = true; });
    screen->window()->update();
    EXPECT_TRUE(MainScreen::waitFor([&] { return drawn; }));
    EXPECT_FALSE(stored().contains(id));

    lock.release();
    ASSERT_TRUE(MainScreen::waitFor([&] { return stored().contains(id); }));
    const QMap<QString, QString> entries = stored();
    EXPECT_EQ(entries.size(), DataModel::historyCap);
    EXPECT_EQ(entries.values().count(QStringLiteral("history 7")), 1);
    EXPECT_TRUE(MainScreen::waitFor([&] { return listed().contains(id); }));
    EXPECT_FALSE(toldNotSaved);
    EXPECT_EQ(haptics->count(platform::Haptics::Feedback::Error), 0);
}

// Held past the bound, the paste is told as not saved, is not listed, and is not written when the store is free
// again, also not as the program ends.
TEST_F(BusyStoreWindow, APasteTheStoreRefusesPastTheBoundIsToldAndNeverWrittenLater)
{
    ScopedEnv bound("VELLUMO_BUSY_STORE_WAIT", QStringLiteral("1"));
    open();
    const QMap<QString, QString> before = stored();
    HeldWriteLock lock(storePath());
    ASSERT_TRUE(lock.held());
    const QString id = paste(QStringLiteral("history 7"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(MainScreen::waitFor([&] { return haptics->count(platform::Haptics::Feedback::Error) == 1; }));
    EXPECT_TRUE(toldNotSaved);
    EXPECT_FALSE(listed().contains(id));
    EXPECT_EQ(listed().size(), DataModel::historyCap);

    lock.release();
    endProgram();
    EXPECT_EQ(stored(), before);
}

// The user closed the code's sheet before the add was given up: the main screen says "Not saved" with one error
// haptic, the closed screen stays quiet, and nothing is written when the store is free again.
TEST_F(BusyStoreWindow, APasteGivenUpAfterItsSheetClosedIsToldOnTheMainScreen)
{
    // Long enough for the sheet to open and close on a loaded machine before the add is given up.
    ScopedEnv bound("VELLUMO_BUSY_STORE_WAIT", QStringLiteral("15"));
    open();
    const QMap<QString, QString> before = stored();
    QQuickItem *toast = item(QStringLiteral("notSavedToast"));
    ASSERT_NE(toast, nullptr);
    QQuickItem *card = toast->findChild<QQuickItem *>(QStringLiteral("toastCard"));
    QQuickItem *text = toast->findChild<QQuickItem *>(QStringLiteral("toastText"));
    ASSERT_TRUE(card && text);
    bool shown = false;
    QObject::connect(card, &QQuickItem::visibleChanged, card, [&] { shown |= card->isVisible(); });

    HeldWriteLock lock(storePath());
    ASSERT_TRUE(lock.held());
    const QString id = paste(QStringLiteral("history 7"));
    ASSERT_TRUE(screen->waitForSheet(QStringLiteral("historyDetailSheet")));
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(MainScreen::waitFor([this] { return !screen->content().historyList()->isPresentedDetailSheet(); }));
    ASSERT_EQ(haptics->count(platform::Haptics::Feedback::Error), 0) << "closed only after the add was given up";

    EXPECT_TRUE(MainScreen::waitFor([&] { return shown; }, 60000));
    EXPECT_EQ(text->property("text").toString().toStdString(), "Not saved");
    EXPECT_EQ(haptics->count(platform::Haptics::Feedback::Error), 1);
    EXPECT_FALSE(toldNotSaved);
    EXPECT_FALSE(listed().contains(id));

    lock.release();
    endProgram();
    EXPECT_EQ(stored(), before);
}

// A favourite taken back to the history behind another program's save that outlasts the bound: its sheet says
// "Not saved" and shows it as a favourite again, it stays listed, and as the program ends with the store free again
// it is kept, rather than gone from the favourites with its code never written to the history.
TEST_F(BusyStoreWindow, AFavouriteWhoseHistoryEntryCannotBeWrittenStaysAFavouriteAndIsTold)
{
    ScopedEnv bound("VELLUMO_BUSY_STORE_WAIT", QStringLiteral("1"));
    const QString uuid = addFavorite(QStringLiteral("kept favourite"), 100, QStringLiteral("Kept"))->uuid();
    main().save();
    open();
    screens::FavoriteListView *favorites = screen->content().favoriteList();
    screen->click(item(QStringLiteral("favoriteSlot0")));
    ASSERT_TRUE(screen->waitForSheet(QStringLiteral("favoriteDetailSheet")));
    screens::QRDetailView *detail = favorites->favoriteDetailSheet();
    ASSERT_NE(detail, nullptr);

    QObject::connect(detail->notSavedToast(), &screens::ActionResultView::isPresentedChanged, detail,
                     [&] { toldNotSaved |= detail->notSavedToast()->isPresented(); });

    HeldWriteLock lock(storePath());
    ASSERT_TRUE(lock.held());
    screen->click(screen->inSheet(QStringLiteral("favoriteDetailSheet"), QStringLiteral("favoriteRow")));
    ASSERT_TRUE(MainScreen::waitFor([&] { return !detail->isFavorite(); }));
    EXPECT_TRUE(MainScreen::waitFor([&] { return toldNotSaved; }));
    EXPECT_TRUE(detail->isFavorite());
    EXPECT_EQ(haptics->count(platform::Haptics::Feedback::Error), 1);
    ASSERT_TRUE(MainScreen::waitFor([&] { return favorites->favorites()->count() == 1; }));
    EXPECT_EQ(favorites->favorites()->resultsAs<Favorite>().first()->uuid(), uuid);

    lock.release();
    endProgram();
    platform::store::ModelContainer container(DataModel::schema(), DataMigrationPlan::plan(),
                                              DataModel::configuration(storePath()));
    platform::store::ModelContext reader(container);
    const QList<Favorite *> kept = reader.fetch<Favorite>();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first()->uuid(), uuid);
    EXPECT_EQ(kept.first()->title(), QStringLiteral("Kept"));
    EXPECT_FALSE(stored().values().contains(QStringLiteral("kept favourite")));
}

// On a full disk the add fails whole. When there is room again and another program saves the same text, the window
// ending writes nothing stale: the history keeps each text once and twenty entries.
TEST_F(BusyStoreWindow, AnAddThatFailedOnAFullDiskLeavesNothingToWriteBehindAnotherProgramsSave)
{
    open();
    QString id;
    {
        FullDisk full(0);
        id = paste(QStringLiteral("history 7"));
        EXPECT_TRUE(MainScreen::waitFor([&] { return haptics->count(platform::Haptics::Feedback::Error) == 1; }));
    }
    EXPECT_TRUE(toldNotSaved);
    EXPECT_FALSE(listed().contains(id));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELLUMO_APP_GROUP_DIR", sandbox.appGroup());
    env.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
    env.insert("XDG_DATA_HOME", sandbox.path() + "/data");
    env.insert("VELLUMO_SENDLET_SNAPSHOT", sandbox.path() + "/snapshot.png");
    QProcess sendlet;
    sendlet.setProcessEnvironment(env);
    sendlet.start(QStringLiteral(VELLUMO_BIN_DIR "/sendlet"), {"--text", "history 7"});
    ASSERT_TRUE(sendlet.waitForFinished(60000));
    ASSERT_EQ(sendlet.exitCode(), 0) << sendlet.readAllStandardError().toStdString();

    endProgram();
    const QMap<QString, QString> entries = stored();
    EXPECT_EQ(entries.size(), DataModel::historyCap);
    EXPECT_EQ(entries.values().count(QStringLiteral("history 7")), 1);
    EXPECT_FALSE(entries.contains(id));
}

} // namespace
