/*
 * Checks the CSV export in two layers: csvText turns favourites and history entries into the
 * file's bytes, and DataModel::makeCSVFile writes those bytes for the saved store into a folder of
 * the user's own. The file tests read back mode and owner through lstat, so a link or another
 * user's file shows as -1 instead of a mode. The last test needs a second user account and skips
 * itself without one.
 */
#include "RecordsFixture.h"

#include "support/HelperProgram.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace records;

using namespace platform::store;

// Favourites come before history, and a favourite without a title leaves the title field empty
// while each history line has a single space there. A field is quoted only when it holds a comma,
// quotation mark or line break, with inner quotation marks doubled, so "text" and the non-ASCII
// title stay bare.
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

namespace {

// The mode of a file or folder itself when it is the user's own and no link; -1 otherwise.
int ownMode(const QString &path)
{
    struct stat status {};
    // lstat rather than stat, so a link is judged itself and not its target; the owner is compared
    // with the effective user id.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISLNK(status.st_mode) ||
        status.st_uid != ::geteuid())
        return -1;
    // The mask keeps the set-id and sticky bits along with the permissions, so only a plain
    // owner-only file gives 0600.
    return int(status.st_mode & 07777);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // The marker can never equal an expected CSV text, so a missing file fails the comparison
    // instead of passing as empty output.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST_F(RecordsTest, TheExportWritesTheSavedStoreInAFolderOfTheUsersOwnAndReplacesTheLastOne)
{
    DataModel model(openCurrent());
    ModelContext &main = *model.modelContainer().mainContext();
    main.insert(newFavorite("https://f.example", QString("F")));
    main.insert(newHistory("https://h.example"));
    main.save();
    // Inserted but not saved, so the first export must leave it out.
    main.insert(newHistory("not saved yet"));

    const std::optional<platform::URL> url = model.makeCSVFile();
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toLocalFile(), sandbox.runtimeFolder() + "/vellumo/exported_data.csv");
    EXPECT_EQ(ownMode(url->toLocalFile()), 0600);
    EXPECT_EQ(ownMode(sandbox.runtimeFolder() + "/vellumo"), 0700);
    EXPECT_EQ(contents(url->toLocalFile()), "Title,URL\nF,https://f.example\n ,https://h.example\n");

    // The second export reuses the same path, and its expected text puts the later-inserted
    // history entry before the earlier one.
    main.save();
    ASSERT_TRUE(model.makeCSVFile());
    EXPECT_EQ(contents(url->toLocalFile()), "Title,URL\nF,https://f.example\n ,not saved yet\n ,https://h.example\n");
}

TEST_F(RecordsTest, TheExportNeverWritesWhereAnotherUserPlantedALink)
{
    const QString noOtherUser = testing_support::whyNoOtherUser();
    if (!noOtherUser.isEmpty())
        GTEST_SKIP() << noOtherUser.toStdString();
    // A temporary folder shared by all users, as /tmp is; another user put links to the user's files there under
    // the export's name and under the name of our folder.
    const QString shared = sandbox.path() + "/tmp";
    const QString profile = sandbox.path() + "/.bashrc";
    const QString documents = sandbox.path() + "/documents";
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_TRUE(QDir().mkdir(documents));
    // The other user must be able to pass through the sandbox to reach the shared folder, and
    // 01777 makes that folder writable by all with the sticky bit, as /tmp is.
    ASSERT_EQ(::chmod(QFile::encodeName(sandbox.path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    {
        QFile file(profile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("alias ll='ls -l'\n");
    }
    ASSERT_EQ(testing_support::runAsAnotherUser("ln", {"-s", profile, shared + "/exported_data.csv"}), 0);
    ASSERT_EQ(testing_support::runAsAnotherUser("ln", {"-s", documents, shared + "/vellumo"}), 0);
    DataModel model(openCurrent());
    // Shell syntax in a history text must reach the file verbatim.
    model.modelContainer().mainContext()->insert(newHistory("$(id>/tmp/x)"));
    model.modelContainer().mainContext()->save();

    struct Case {
        const char *name;
        QString runtimeFolder;
        QString folder; // where the export goes
    };
    // When the runtime folder is writable by others, the export falls back to the cache folder;
    // TMPDIR points at the planted links in both cases and must not be used.
    const Case cases[] = {
        {"the session's runtime folder", sandbox.runtimeFolder(), sandbox.runtimeFolder() + "/vellumo"},
        {"a runtime folder others can write to", shared, sandbox.path() + "/cache/vellumo-runtime"},
    };
    for (const Case &c : cases) {
        testing_support::ScopedEnv temp("TMPDIR", shared);
        testing_support::ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtimeFolder);
        const std::optional<platform::URL> url = model.makeCSVFile();
        ASSERT_TRUE(url) << c.name;
        EXPECT_EQ(url->toLocalFile(), c.folder + "/exported_data.csv") << c.name;
        EXPECT_EQ(ownMode(c.folder), 0700) << c.name;
        EXPECT_EQ(ownMode(url->toLocalFile()), 0600) << c.name;
        EXPECT_EQ(contents(url->toLocalFile()), "Title,URL\n ,$(id>/tmp/x)\n") << c.name;
        // The link targets stay untouched: the profile keeps its text and the linked documents
        // folder stays empty.
        EXPECT_EQ(contents(profile), "alias ll='ls -l'\n") << c.name;
        EXPECT_TRUE(QDir(documents).isEmpty()) << c.name;
    }
}
