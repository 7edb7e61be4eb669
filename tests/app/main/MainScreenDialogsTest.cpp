#include "app/main/MainScreenFixture.h"

#include "common/qr/QRToolkit.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/FileDialogWindow.h"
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

    // The first shown item of the program's windows (popups included, and a dialog in a window of its own) that
    // the test accepts.
    QQuickItem *shown(const std::function<bool(QQuickItem *)> &accept) const
    {
        QList<QQuickItem *> items;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (auto *quick = qobject_cast<QQuickWindow *>(window); quick && quick->isVisible())
                items << quick->contentItem();
        }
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
        click(button);
    }
    // A click on the item in whichever window shows it, once that window is drawn as laid out: a dialog's window
    // that has just come up takes no click before a person can see it.
    static void click(const QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        QQuickWindow *window = drawn(target);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, MainScreen::centre(target));
        QCoreApplication::processEvents();
    }
    static QQuickWindow *drawn(const QQuickItem *target)
    {
        QQuickWindow *window = target->window();
        MainScreen::waitFor([window] { return window->isExposed() && !QQuickTest::qIsPolishScheduled(window); });
        return window;
    }
    // Where a person types: the file dialog's window while it shows, else the main window; once it has the keyboard,
    // as a person waits for the window that came up to be the active one.
    QWindow *keyboardWindow() const
    {
        QWindow *typedInto = screen->window();
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && qobject_cast<platform::FileDialogWindow *>(window))
                typedInto = window;
        }
        MainScreen::waitFor([typedInto] { return QGuiApplication::focusWindow() == typedInto; });
        return typedInto;
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(keyboardWindow(), Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }
    void type(const QString &text)
    {
        QWindow *typedInto = keyboardWindow();
        for (const QChar character : text)
            QTest::keyClick(typedInto, character.toLatin1());
        QCoreApplication::processEvents();
    }
    // The open file dialog's name field.
    QQuickItem *nameField() const
    {
        return shown([](QQuickItem *candidate) {
            return candidate->objectName() == QLatin1String("fileNameTextField");
        });
    }
    bool dialogShows(const QString &fileName) const
    {
        return MainScreen::waitFor([&] { return dialogEntry(fileName) != nullptr; });
    }
    void doubleClick(const QQuickItem *target)
    {
        QTest::mouseDClick(drawn(target), Qt::LeftButton, Qt::NoModifier, MainScreen::centre(target));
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
        click(dialogEntry(chosen));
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
    // Replaces the name in the dialog's name field by typing, as a person does.
    void typeName(const QString &name)
    {
        QQuickItem *field = nameField();
        ASSERT_NE(field, nullptr);
        click(field);
        key(Qt::Key_A, Qt::ControlModifier);
        type(name);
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
    QFile earlier(folder + QStringLiteral("/earlier.csv"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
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
    ASSERT_TRUE(dialogShows(QStringLiteral("earlier.csv")));
    ASSERT_NE(nameField(), nullptr);
    EXPECT_EQ(nameField()->property("text").toString(), QStringLiteral("exported_data.csv"));
    // A file clicked in the list still gives its name.
    click(dialogEntry(QStringLiteral("earlier.csv")));
    EXPECT_TRUE(MainScreen::waitFor([this] {
        return nameField()->property("text").toString() == QLatin1String("earlier.csv");
    }));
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

// The items of that type the item shows, itself included.
QList<QQuickItem *> shownOfType(QQuickItem *root, const char *type)
{
    QList<QQuickItem *> found;
    QList<QQuickItem *> items{root};
    while (!items.isEmpty()) {
        QQuickItem *candidate = items.takeFirst();
        if (!candidate->isVisible())
            continue;
        if (candidate->inherits(type))
            found << candidate;
        items.append(candidate->childItems());
    }
    return found;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

class SizedDialogs : public ShareSheetDialogs, public ::testing::WithParamInterface<QSize> {
protected:
    void openSized()
    {
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents")));
        screen = std::make_unique<MainScreen>(sandbox, environment, main(), GetParam());
        ASSERT_TRUE(screen->ready()) << screen->errors().join('\n').toStdString();
    }
};

// The save dialog opens with the keyboard in its name field and the suggested name's stem selected: typing a name
// and Return save the export under it. Its name and filter are shown whole.
TEST_P(SizedDialogs, SaveDialogTakesANameFromTheKeyboard)
{
    addFavorite(QStringLiteral("https://example.org"), 1, QStringLiteral("Example"));
    main().save();
    openSized();
    openExportSheet();

    testing_support::QtLeaksIgnored qtDialog;
    screen->click(inExportSheet(QStringLiteral("shareSave")));
    ASSERT_TRUE(MainScreen::waitFor([this] { return nameField() && nameField()->hasActiveFocus(); }))
        << "the name field has the keyboard";
    QQuickItem *field = nameField();
    EXPECT_EQ(field->property("selectedText").toString(), QStringLiteral("exported_data"));
    EXPECT_GE(field->width(), field->implicitWidth()) << "the whole name shows";
    const QList<QQuickItem *> filters = shownOfType(field->window()->contentItem(), "QQuickComboBox");
    ASSERT_EQ(filters.size(), 1);
    EXPECT_GE(filters.first()->width(), filters.first()->implicitWidth()) << "the whole filter shows";

    type(QStringLiteral("march"));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("march.csv"));
    key(Qt::Key_Return);
    const QString saved = home + QStringLiteral("/Documents/march.csv");
    ASSERT_TRUE(MainScreen::waitFor([&] { return QFile::exists(saved); }));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Title,URL\nExample,https://example.org\n"));
    EXPECT_TRUE(MainScreen::waitFor([this] { return screen->isSheetClosed(QStringLiteral("activitySheet")); }));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Each entry of the image dialog shows its size and its date apart.
TEST_P(SizedDialogs, ImageDialogEntriesShowSizeAndDateApart)
{
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(home + QStringLiteral("/picture.png")));
    openSized();

    testing_support::QtLeaksIgnored qtDialog;
    screen->click(item(QStringLiteral("photoButton")));
    ASSERT_TRUE(dialogShows(QStringLiteral("picture.png")));
    const QList<QQuickItem *> texts = shownOfType(dialogEntry(QStringLiteral("picture.png")), "QQuickText");
    ASSERT_GE(texts.size(), 3) << "name, size and date";
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = i + 1; j < texts.size(); ++j) {
            EXPECT_FALSE(sceneRect(texts[i]).intersects(sceneRect(texts[j])))
                << texts[i]->property("text").toString().toStdString() << " / "
                << texts[j]->property("text").toString().toStdString();
        }
    }
    key(Qt::Key_Escape);
    EXPECT_TRUE(MainScreen::waitFor([this] { return !screen->content().topButtons()->isPresentedImagePicker(); }));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizedDialogs, ::testing::Values(QSize(390, 844), QSize(320, 480)),
                         main_screen::windowSizeName);

enum class Answer { ClickCancel, Escape, Return, ClickReplace };

struct ReplaceCase {
    const char *name;
    Answer answer;
};

void PrintTo(const ReplaceCase &replace, std::ostream *out)
{
    *out << replace.name;
}

class ReplaceQuestion : public ShareSheetDialogs, public ::testing::WithParamInterface<ReplaceCase> {};

// Saving under a name that is taken asks first; only "Replace" writes over the file. Cancel, the default, is also
// what Return and Escape take, and leaves the file and the sheet as they were.
TEST_P(ReplaceQuestion, ATakenNameIsReplacedOnlyWhenTheUserSaysSo)
{
    const ReplaceCase replace = GetParam();
    addFavorite(QStringLiteral("https://example.org"), 1, QStringLiteral("Example"));
    main().save();
    const QString taken = home + QStringLiteral("/Documents/exported_data.csv");
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents")));
    {
        QFile earlier(taken);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier export\n");
    }
    open();
    openExportSheet();

    testing_support::QtLeaksIgnored qtDialog;
    screen->click(inExportSheet(QStringLiteral("shareSave")));
    ASSERT_TRUE(dialogShows(QStringLiteral("exported_data.csv")));
    pressDialogButton(QStringLiteral("Save"));
    ASSERT_TRUE(screen->waitForSheet(QStringLiteral("replaceAlert"))) << "the taken name is asked about";
    const auto alertButton = [this](int index) {
        return screen->inSheet(QStringLiteral("replaceAlert"), QStringLiteral("alertButton%1").arg(index));
    };
    ASSERT_NE(alertButton(0), nullptr);
    EXPECT_EQ(alertButton(0)->property("text").toString(), QStringLiteral("Replace"));
    EXPECT_EQ(alertButton(1)->property("text").toString(), QStringLiteral("Cancel"));
    EXPECT_TRUE(MainScreen::waitFor([&] { return alertButton(1)->hasActiveFocus(); })) << "it starts on Cancel";

    switch (replace.answer) {
    case Answer::ClickCancel: click(alertButton(1)); break;
    case Answer::Escape: key(Qt::Key_Escape); break;
    case Answer::Return: key(Qt::Key_Return); break;
    case Answer::ClickReplace: click(alertButton(0)); break;
    }
    ASSERT_TRUE(MainScreen::waitFor([this] { return screen->isSheetClosed(QStringLiteral("replaceAlert")); }));
    const bool replaced = replace.answer == Answer::ClickReplace;
    EXPECT_TRUE(MainScreen::waitFor([&] {
        return screen->isSheetClosed(QStringLiteral("activitySheet")) == replaced;
    }));
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              replaced ? QByteArray("Title,URL\nExample,https://example.org\n") : QByteArray("an earlier export\n"));
    EXPECT_TRUE(screen->isSheetOpen(QStringLiteral("settingsSheet")));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, ReplaceQuestion,
                         ::testing::Values(ReplaceCase{"ClickCancel", Answer::ClickCancel},
                                           ReplaceCase{"Escape", Answer::Escape},
                                           ReplaceCase{"Return", Answer::Return},
                                           ReplaceCase{"ClickReplace", Answer::ClickReplace}),
                         [](const auto &info) { return std::string(info.param.name); });

// Escape closes the topmost thing: the save dialog, then the share sheet, then the detail sheet beneath it.
TEST_F(ShareSheetDialogs, EscapeClosesTheDialogThenEachSheet)
{
    addHistory(QStringLiteral("shared text"));
    main().save();
    open();
    const QString detail = QStringLiteral("historyDetailSheet");
    const QString share = QStringLiteral("shareSheet");
    screen->click(item(QStringLiteral("historyRow0")));
    ASSERT_TRUE(screen->waitForSheet(detail));
    click(screen->inSheet(detail, QStringLiteral("shareRow")));
    ASSERT_TRUE(screen->waitForSheet(share));

    testing_support::QtLeaksIgnored qtDialog;
    click(screen->inSheet(share, QStringLiteral("shareSave")));
    ASSERT_TRUE(MainScreen::waitFor([this] { return nameField() != nullptr; }));
    QObject *dialog = screen->find(QStringLiteral("shareSaveDialog"));
    ASSERT_NE(dialog, nullptr);
    click(nameField());

    key(Qt::Key_Escape);
    ASSERT_TRUE(MainScreen::waitFor([&] { return !dialog->property("visible").toBool() && !nameField(); }));
    EXPECT_TRUE(screen->isSheetOpen(share));
    EXPECT_TRUE(screen->isSheetOpen(detail));

    key(Qt::Key_Escape);
    ASSERT_TRUE(MainScreen::waitFor([&] { return screen->isSheetClosed(share); }));
    EXPECT_TRUE(screen->isSheetOpen(detail));

    key(Qt::Key_Escape);
    EXPECT_TRUE(MainScreen::waitFor([&] { return screen->isSheetClosed(detail); }));
    EXPECT_TRUE(QDir(home + QStringLiteral("/Documents")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

} // namespace
