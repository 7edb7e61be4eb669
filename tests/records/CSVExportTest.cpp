#include "RecordsFixture.h"

#include <QFile>

using namespace records;

using namespace platform::store;

TEST(CSVText, LinesAsTheExportWritesThem)
{
    struct Case {
        const char *name;
        QList<Favorite *> favorites;
        QList<History *> histories;
        QByteArray expected;
    };
    Favorite untitled("A", 1, std::nullopt, "https://a.example/");
    Favorite titled("B", 2, QString("Ünïcode"), "text");
    Favorite comma("C", 3, QString("Shop, Main Street"), "https://shop.example/?a=1,2");
    Favorite quote("D", 4, QString("say \"hi\""), "two\nlines");
    History entry("E", QDateTime::currentDateTimeUtc(), "https://h.example/x");
    History commaEntry("F", QDateTime::currentDateTimeUtc(), "a,b");
    const std::vector<Case> cases{
        {"empty store", {}, {}, "Title,URL\n"},
        {"untitled favourite", {&untitled}, {}, "Title,URL\n,https://a.example/\n"},
        {"history line", {}, {&entry}, "Title,URL\n ,https://h.example/x\n"},
        {"favourites before history", {&titled, &untitled}, {&entry},
         "Title,URL\n\xC3\x9Cn\xC3\xAF" "code,text\n,https://a.example/\n ,https://h.example/x\n"},
        {"comma in a title and a text", {&comma}, {&commaEntry},
         "Title,URL\n\"Shop, Main Street\",\"https://shop.example/?a=1,2\"\n ,\"a,b\"\n"},
        {"quotation marks and line breaks", {&quote}, {}, "Title,URL\n\"say \"\"hi\"\"\",\"two\nlines\"\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(csvText(c.favorites, c.histories), c.expected) << c.name;
}

TEST_F(RecordsTest, TheExportWritesTheSavedStoreIntoTheTemporaryFolderAndReplacesTheLastOne)
{
    testing_support::ScopedEnv temp("TMPDIR", sandbox.path());
    DataModel model(openCurrent());
    ModelContext &main = *model.modelContainer().mainContext();
    main.insert(newFavorite("https://f.example", QString("F")));
    main.insert(newHistory("https://h.example"));
    main.save();
    main.insert(newHistory("not saved yet"));

    const std::optional<platform::URL> url = model.makeCSVFile();
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toLocalFile(), sandbox.path() + "/exported_data.csv");
    QFile file(url->toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "Title,URL\nF,https://f.example\n ,https://h.example\n");
    file.close();

    main.save();
    ASSERT_TRUE(model.makeCSVFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "Title,URL\nF,https://f.example\n ,not saved yet\n ,https://h.example\n");
}
