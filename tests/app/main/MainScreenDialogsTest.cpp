#include "app/main/MainScreenFixture.h"

#include "common/qr/QRToolkit.h"
#include "platform/services/URLOpener.h"
#include "support/QtLeaksIgnored.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>

using namespace records;

namespace {

using main_screen::MainScreen;
using main_screen::MainScreenTest;

// The main screen in its window with a home folder of its own, where the desktop's dialogs open; the dialogs are
// Qt's own, driven through their items as a person uses them.
class MainScreenDialogs : public MainScreenTest {
protected:
    MainScreenDialogs()
        : home(sandbox.path() + QStringLiteral("/home"))
        , opener(std::make_shared<platform::URLOpenerRecorder>())
    {
        previousOpener = platform::URLOpener::setShared(opener);
        QDir().mkpath(home);
        homeVariable = std::make_unique<testing_support::ScopedEnv>("HOME", home);
    }
    ~MainScreenDialogs() override
    {
        screen.reset();
        platform::URLOpener::setShared(previousOpener);
    }

    // The first shown item of the window (popups included) that the test accepts.
    QQuickItem *shown(const std::function<bool(QQuickItem *)> &accept) const
    {
        QList<QQuickItem *> items{screen->window()->contentItem()};
        while (!items.isEmpty()) {
            QQuickItem *candidate = items.takeFirst();
            if (!candidate->isVisible() || candidate->opacity() == 0)
                continue;
            if (accept(candidate))
                return candidate;
            items.append(candidate->childItems());
        }
        return nullptr;
    }
    // An entry of the open file dialog's list, by file name.
    QQuickItem *dialogEntry(const QString &fileName) const
    {
        return shown([&](QQuickItem *candidate) {
            return candidate->objectName().startsWith(QLatin1String("fileDialogDelegate")) &&
                   candidate->property("fileName").toString() == fileName;
        });
    }
    // Presses the open file dialog's button of that text ("Open", "Save").
    void pressDialogButton(const QString &text)
    {
        QQuickItem *button = shown([&](QQuickItem *candidate) {
            return candidate->inherits("QQuickAbstractButton") && candidate->property("text").toString() == text;
        });
        ASSERT_NE(button, nullptr) << text.toStdString();
        screen->click(button);
    }
    bool dialogShows(const QString &fileName) const
    {
        return MainScreen::waitFor([&] { return dialogEntry(fileName) != nullptr; });
    }
    void doubleClick(const QQuickItem *target)
    {
        QTest::mouseDClick(screen->window(), Qt::LeftButton, Qt::NoModifier, MainScreen::centre(target));
        QCoreApplication::processEvents();
    }

    QStringList storedHistory() const
    {
        platform::store::ModelContext reader(DataModel::shared().modelContainer());
        QStringList stored;
        for (const History *history : reader.fetch<History>())
            stored << history->url();
        return stored;
    }

    QString home;
    std::unique_ptr<testing_support::ScopedEnv> homeVariable;
    std::shared_ptr<platform::URLOpenerRecorder> opener;
    std::shared_ptr<platform::URLOpener> previousOpener;
};

enum class Choice { ClickAndOpen, DoubleClick };

struct PickCase {
    const char *name;
    Choice choice;
    const char *code; // none: a picture without a code
};

void PrintTo(const PickCase &pick, std::ostream *out)
{
    *out << pick.name;
}

class ImageDialog : public MainScreenDialogs, public ::testing::WithParamInterface<PickCase> {};

// The photo button's dialog opens in the home folder; the user goes into a folder of pictures and chooses one. Its
// code is stored and opened; a picture without one gives the "No QR code detected" toast.
TEST_P(ImageDialog, ThePictureChosenInAFolderIsRead)
{
    const PickCase pick = GetParam();
    const QString folder = home + QStringLiteral("/Scans");
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage blank(300, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    ASSERT_TRUE(blank.save(folder + QStringLiteral("/blank.png")));
    const std::optional<QImage> code = WendricCommon::QRToolkit::generateFrom(QStringLiteral("picked in a folder"), 400);
    ASSERT_TRUE(code && code->save(folder + QStringLiteral("/code.png")));
    const QString chosen = pick.code ? QStringLiteral("code.png") : QStringLiteral("blank.png");
    open();

    testing_support::QtLeaksIgnored qtDialog;
    screen->click(item(QStringLiteral("photoButton")));
    ASSERT_TRUE(dialogShows(QStringLiteral("Scans"))) << "the dialog shows the home folder";
    doubleClick(dialogEntry(QStringLiteral("Scans")));
    ASSERT_TRUE(dialogShows(chosen));
    if (pick.choice == Choice::ClickAndOpen) {
        screen->click(dialogEntry(chosen));
        pressDialogButton(QStringLiteral("Open"));
    } else {
        doubleClick(dialogEntry(chosen));
    }
    EXPECT_TRUE(MainScreen::waitFor([this] { return !screen->content().topButtons()->isPresentedImagePicker(); }));

    app::ContentView &content = screen->content();
    if (pick.code) {
        ASSERT_TRUE(MainScreen::waitFor([&] { return content.historyList()->isPresentedDetailSheet(); }));
        EXPECT_EQ(content.historyList()->selectedHistory()->url(), QString::fromUtf8(pick.code));
        EXPECT_TRUE(screen->waitForSave());
        EXPECT_EQ(storedHistory(), QStringList{QString::fromUtf8(pick.code)});
    } else {
        ASSERT_TRUE(MainScreen::waitFor([&] { return content.isPresentedNoCodeInImageAlert(); }));
        EXPECT_FALSE(content.historyList()->isPresentedDetailSheet());
        EXPECT_TRUE(storedHistory().isEmpty());
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Choices, ImageDialog,
                         ::testing::Values(PickCase{"ClickAndOpen", Choice::ClickAndOpen, "picked in a folder"},
                                           PickCase{"DoubleClick", Choice::DoubleClick, "picked in a folder"},
                                           PickCase{"NoCode", Choice::ClickAndOpen, nullptr}),
                         [](const auto &info) { return std::string(info.param.name); });

// The settings' export, then "Save As…" in its share sheet: the save dialog opens in the documents folder with the
// export's name; the user goes into a folder, names the file and saves. The file holds the CSV; a name the system
// refuses leaves the sheet open with its error.
class ShareSheetDialogs : public MainScreenDialogs {
protected:
    // Opens the settings and their export's share sheet.
    void openExportSheet()
    {
        screen->click(item(QStringLiteral("favoriteListView.settings")));
        ASSERT_TRUE(screen->waitForSheet(QStringLiteral("settingsSheet")));
        screen->click(screen->inSheet(QStringLiteral("settingsSheet"), QStringLiteral("exportRow")));
        ASSERT_TRUE(screen->waitForSheet(QStringLiteral("activitySheet")));
    }
    QQuickItem *inExportSheet(const QString &name) const
    {
        return screen->inSheet(QStringLiteral("activitySheet"), name);
    }
    QQuickItem *nameField() const
    {
        return shown([](QQuickItem *candidate) {
            return candidate->objectName() == QLatin1String("fileNameTextField");
        });
    }
    // Replaces the name in the dialog's name field by typing, as a person does.
    void typeName(const QString &name)
    {
        QQuickItem *field = nameField();
        ASSERT_NE(field, nullptr);
        screen->click(field);
        QTest::keyClick(screen->window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : name)
            QTest::keyClick(screen->window(), character.toLatin1());
        QCoreApplication::processEvents();
        EXPECT_EQ(field->property("text").toString(), name);
    }
};

TEST_F(ShareSheetDialogs, SaveAsWritesTheExportWhereTheUserChooses)
{
    addFavorite(QStringLiteral("https://example.org"), 1, QStringLiteral("Example"));
    addHistory(QStringLiteral("seen once"));
    main().save();
    const QString folder = home + QStringLiteral("/Documents/Exports");
    ASSERT_TRUE(QDir().mkpath(folder));
    open();
    openExportSheet();

    testing_support::QtLeaksIgnored qtDialog;
    // A name longer than any the file system takes: the error shows in the sheet, which stays.
    screen->click(inExportSheet(QStringLiteral("shareSave")));
    ASSERT_TRUE(dialogShows(QStringLiteral("Exports"))) << "the dialog shows the documents folder";
    ASSERT_NE(nameField(), nullptr);
    EXPECT_EQ(nameField()->property("text").toString(), QStringLiteral("exported_data.csv"));
    typeName(QString(300, QLatin1Char('x')));
    pressDialogButton(QStringLiteral("Save"));
    ASSERT_TRUE(MainScreen::waitFor([this] {
        QQuickItem *failure = inExportSheet(QStringLiteral("shareFailure"));
        return failure && failure->isVisible() && !failure->property("text").toString().isEmpty();
    }));
    EXPECT_TRUE(screen->isSheetOpen(QStringLiteral("activitySheet")));
    EXPECT_EQ(QDir(home + QStringLiteral("/Documents")).entryList(QDir::Files), QStringList());

    // Again, from the suggestion: into the folder (the name goes along), a name of the user's, Save.
    screen->click(inExportSheet(QStringLiteral("shareSave")));
    ASSERT_TRUE(dialogShows(QStringLiteral("Exports")));
    doubleClick(dialogEntry(QStringLiteral("Exports")));
    ASSERT_TRUE(MainScreen::waitFor([this] { return dialogEntry(QStringLiteral("Exports")) == nullptr; }));
    ASSERT_NE(nameField(), nullptr);
    EXPECT_EQ(nameField()->property("text").toString(), QStringLiteral("exported_data.csv"));
    typeName(QStringLiteral("my codes.csv"));
    pressDialogButton(QStringLiteral("Save"));
    const QString saved = folder + QStringLiteral("/my codes.csv");
    ASSERT_TRUE(MainScreen::waitFor([&] { return QFile::exists(saved); }));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Title,URL\nExample,https://example.org\n ,seen once\n"));
    EXPECT_TRUE(MainScreen::waitFor([this] { return screen->isSheetClosed(QStringLiteral("activitySheet")); }));
    EXPECT_TRUE(screen->content().isPresentingSettings());
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Without an application to open the export, the sheet says so and stays.
TEST_F(ShareSheetDialogs, OpenWithSaysWhenNothingCouldOpenTheFile)
{
    opener->answer = false;
    open();
    openExportSheet();
    QQuickItem *failure = inExportSheet(QStringLiteral("shareFailure"));
    EXPECT_TRUE(!failure || !failure->isVisible());

    screen->click(inExportSheet(QStringLiteral("shareOpen")));
    ASSERT_TRUE(MainScreen::waitFor([this] {
        QQuickItem *shownFailure = inExportSheet(QStringLiteral("shareFailure"));
        return shownFailure && shownFailure->isVisible() && !shownFailure->property("text").toString().isEmpty();
    }));
    EXPECT_EQ(opener->opened.size(), 1u);
    EXPECT_TRUE(screen->isSheetOpen(QStringLiteral("activitySheet")));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

} // namespace
