#include "RecordsFixture.h"

#include "platform/foundation/NotificationCenter.h"

using namespace records;

using namespace platform::store;

class HistoryRulesTest : public RecordsTest {
protected:
    HistoryRulesTest()
        : model(openCurrent())
        , saves(didSaveObjectIDsNotification, [this](const platform::Notification &) { ++saveCount; })
    {
    }

    ModelContext &main() { return *model.modelContainer().mainContext(); }
    // Fills the history in this order: the last one is the newest, first in the store's order.
    void storeHistory(const QStringList &texts)
    {
        for (const QString &text : texts)
            main().insert(newHistory(text));
        main().save();
        saveCount = 0;
    }
    QStringList history() { return urls(ModelContext(model.modelContainer()).fetch<History>()); }
    static QStringList numbered(int from, int to)
    {
        QStringList texts;
        for (int i = from; i <= to; ++i)
            texts << QString("h%1").arg(i);
        return texts;
    }

    DataModel model;
    int saveCount = 0;
    platform::ObserverRegistration saves;
};

TEST_F(HistoryRulesTest, AddingToAnEmptyHistoryInsertsAndSaves)
{
    model.addHistory(newHistory("https://a.example"));
    EXPECT_EQ(history(), QStringList{"https://a.example"});
    EXPECT_EQ(saveCount, 1);
}

TEST_F(HistoryRulesTest, AddingATextThatIsHeldThreeTimesKeepsOnlyTheNewEntry)
{
    storeHistory({"same", "other", "same", "Same", "same/", "same"});
    History *added = newHistory("same");
    model.addHistory(added);
    EXPECT_EQ(history(), (QStringList{"same", "same/", "Same", "other"}));
    EXPECT_EQ(main().fetch<History>().first(), added);
}

TEST_F(HistoryRulesTest, AddingToAFullHistoryDropsTheLastInTheStoresOrderAndTheNewEntrySurvives)
{
    storeHistory(numbered(1, 20));
    model.addHistory(newHistory("new"));
    QStringList expected{"new"};
    for (int i = 20; i >= 2; --i)
        expected << QString("h%1").arg(i);
    EXPECT_EQ(history(), expected);
}

TEST_F(HistoryRulesTest, CleanUpDropsDuplicatesThenCutsTo20ThenDropsFavouriteTexts)
{
    // 25 entries, two texts held twice; in the store's order the newer of each pair comes first and goes.
    QStringList texts = numbered(1, 21);
    texts.insert(3, "twice A");
    texts.insert(10, "twice B");
    texts << "twice A" << "twice B";
    ASSERT_EQ(texts.size(), 25);
    storeHistory(texts);
    main().insert(newFavorite("h21"));
    main().insert(newFavorite("h5"));
    main().save();
    saveCount = 0;

    model.cleanUpHistory();
    // 23 remain after the duplicates; the cut keeps the first 20 of them; then h21 and h5 go as favourite texts.
    QStringList expected = numbered(1, 21);
    expected.insert(3, "twice A");
    expected.insert(10, "twice B");
    std::reverse(expected.begin(), expected.end());
    expected = expected.mid(0, 20);
    expected.removeAll("h21");
    expected.removeAll("h5");
    EXPECT_EQ(history(), expected);
    EXPECT_EQ(history().size(), 18);
    EXPECT_EQ(saveCount, 1);

    // Nothing left to do: no save.
    model.cleanUpHistory();
    EXPECT_EQ(saveCount, 0 + 1);
}

TEST_F(HistoryRulesTest, FailuresGoToTheConsole)
{
    ModelConfiguration readOnly = DataModel::configuration(storePath());
    readOnly.allowsSave = false;
    openCurrent();
    DataModel model(std::make_shared<ModelContainer>(DataModel::schema(), DataMigrationPlan::plan(), readOnly));
    model.addHistory(newHistory("x"));
    EXPECT_EQ(sandbox.consoleLines(), QStringList{"The store was opened without saving"});
}

TEST_F(HistoryRulesTest, ATextWithHalfOfAPairAloneIsAddedOnceAsItIsStored)
{
    // Half of a pair alone, at the start, inside and at the end, as a clipboard or a decoder may hand it over.
    const QString bad(QChar::ReplacementCharacter);
    const QString broken = QString(QChar(0xDC00)) + "a" + QChar(0xD83D) + "b" + QChar(0xD83D);
    const QString kept = bad + "a" + bad + "b" + bad;
    for (int add = 0; add < 2; ++add) {
        History *entry = newHistory(broken);
        model.addHistory(entry);
        EXPECT_EQ(entry->url(), kept);
    }
    EXPECT_EQ(history(), QStringList{kept});
    EXPECT_EQ(main().fetch<History>().size(), 1);
}
