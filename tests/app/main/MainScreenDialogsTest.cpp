#include "app/main/MainScreenFixture.h"

#include "common/qr/QRToolkit.h"
#include "platform/services/URLOpener.h"
#include "support/QtLeaksIgnored.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

using namespace records;

namespace {

using main_screen::MainScreen;
using main_screen::MainScreenTest;

// The main screen in its window with a home folder of its own, where the file dialogs open: Qt's own widget dialogs,
// driven by keys and clicks through their windows as a person uses them.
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

    // The dialog that blocks the window once it shows, if it is of that type: the file dialog, or its question.
    template <typename Dialog = QFileDialog>
    static Dialog *modal()
    {
        Dialog *found = nullptr;
        MainScreen::waitFor([&found] {
            found = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            return found && found->isVisible();
        });
        return found;
    }
    static bool noDialog()
    {
        return MainScreen::waitFor([] { return QApplication::activeModalWidget() == nullptr; });
    }
    // Where a person types: the topmost dialog's window, else the main window; once it has the keyboard, as a
    // person waits for the window that came up to be the active one.
    QWindow *keyboardWindow() const
    {
        QWidget *dialog = QApplication::activeModalWidget();
        // A dialog's name field may show its completions in a popup, which then takes the keys.
        if (QWidget *popup = QApplication::activePopupWidget(); popup && dialog && dialog->isAncestorOf(popup))
            return popup->windowHandle();
        QWindow *typedInto = dialog ? dialog->windowHandle() : screen->window();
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
    // A click (or two) on the widget through its window, where the dialog's modality applies as to a hand.
    static void click(QWidget *widget, QPoint at, bool twice = false)
    {
        ASSERT_NE(widget, nullptr);
        QWindow *window = widget->window()->windowHandle();
        const QPoint inWindow = widget->mapTo(widget->window(), at);
        if (twice)
            QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        else
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        QCoreApplication::processEvents();
    }
    static void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        click(widget, widget->rect().center());
    }

    // The open file dialog's name field.
    static QLineEdit *nameField(QFileDialog *dialog)
    {
        return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    }
    // Double-clicks the entry of that name in the dialog's list of the folder it shows, once the list has read it.
    static void doubleClickEntry(QFileDialog *dialog, const QString &name)
    {
        QAbstractItemView *list = nullptr;
        QModelIndex entry;
        ASSERT_TRUE(MainScreen::waitFor([&] {
            for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>()) {
                // The places beside the list show no folder.
                if (!view->isVisible() || !view->rootIndex().isValid())
                    continue;
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                    const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
                    if (index.data().toString() == name && !view->visualRect(index).isEmpty()) {
                        list = view;
                        entry = index;
                        return true;
                    }
                }
            }
            return false;
        })) << name.toStdString();
        click(list->viewport(), list->visualRect(entry).center(), true);
    }
    // The dialog's button that goes up a folder.
    static QToolButton *upButton(QFileDialog *dialog)
    {
        return dialog->findChild<QToolButton *>(QStringLiteral("toParentButton"));
    }
    static bool showsFolder(QFileDialog *dialog, const QString &folder)
    {
        return MainScreen::waitFor([&] { return QDir(dialog->directory()) == QDir(folder); });
    }

    // The dialog is the window's: over it (transient for it), blocking it, named, and centred on it as far as the
    // screen allows.
    ::testing::AssertionResult belongsToTheWindow(QWidget *dialog, const QString &title) const
    {
        QWindow *window = dialog->windowHandle();
        if (!window || window->transientParent() != screen->window())
            return ::testing::AssertionFailure() << "not transient for the main window";
        if (window->modality() == Qt::NonModal)
            return ::testing::AssertionFailure() << "not modal";
        if (dialog->windowTitle() != title)
            return ::testing::AssertionFailure() << "titled " << dialog->windowTitle().toStdString();
        const bool placed = MainScreen::waitFor([&] {
            const QRect available = window->screen()->availableGeometry();
            const QPoint wanted = screen->window()->frameGeometry().center() - window->frameGeometry().center();
            const QRect frame = window->frameGeometry();
            // Where the screen cuts the centred place, the dialog stays on the screen instead.
            const bool heldX = frame.left() <= available.left() + 1 || frame.right() >= available.right() - 1;
            const bool heldY = frame.top() <= available.top() + 1 || frame.bottom() >= available.bottom() - 1;
            // A window manager's frame, still unknown when the dialog was placed, may move it by half its title bar.
            const int slack = 2 + (frame.height() - window->geometry().height()) / 2;
            return (std::abs(wanted.x()) <= slack || heldX) && (std::abs(wanted.y()) <= slack || heldY) &&
                   frame.intersects(screen->window()->frameGeometry());
        });
        if (!placed)
            return ::testing::AssertionFailure() << "at " << window->frameGeometry().x() << ","
                                                 << window->frameGeometry().y() << " over the window at "
                                                 << screen->window()->frameGeometry().x() << ","
                                                 << screen->window()->frameGeometry().y();
        return ::testing::AssertionSuccess();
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

enum class Choice { TypedFolderThenName, TypedPath, DoubleClick };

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

// The photo button's dialog opens in the home folder; the user goes into a folder of pictures (a folder typed with
// Return goes into it, the dialog stays) and chooses one. Its code is stored and opened; a picture without one gives
// the "No QR code detected" toast.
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
    QFileDialog *dialog = modal();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(belongsToTheWindow(dialog, QStringLiteral("Scan from photo library")));
    ASSERT_TRUE(showsFolder(dialog, home));
    switch (pick.choice) {
    case Choice::TypedFolderThenName:
        type(QStringLiteral("Scans"));
        key(Qt::Key_Return);
        ASSERT_TRUE(showsFolder(dialog, folder));
        EXPECT_EQ(modal(), dialog) << "the dialog stays open";
        type(chosen);
        key(Qt::Key_Return);
        break;
    case Choice::TypedPath:
        type(folder + QLatin1Char('/') + chosen);
        key(Qt::Key_Return);
        break;
    case Choice::DoubleClick:
        doubleClickEntry(dialog, QStringLiteral("Scans"));
        ASSERT_TRUE(showsFolder(dialog, folder));
        doubleClickEntry(dialog, chosen);
        break;
    }
    ASSERT_TRUE(noDialog());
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

INSTANTIATE_TEST_SUITE_P(
    Choices, ImageDialog,
    ::testing::Values(PickCase{"TypedFolderThenName", Choice::TypedFolderThenName, "picked in a folder"},
                      PickCase{"TypedPath", Choice::TypedPath, "picked in a folder"},
                      PickCase{"DoubleClick", Choice::DoubleClick, "picked in a folder"},
                      PickCase{"NoCode", Choice::TypedFolderThenName, nullptr}),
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
    // Replaces the whole name in the dialog's name field by typing, as a person does.
    void typeName(QFileDialog *dialog, const QString &name)
    {
        QLineEdit *field = nameField(dialog);
        ASSERT_NE(field, nullptr);
        key(Qt::Key_A, Qt::ControlModifier);
        type(name);
        EXPECT_EQ(field->text(), name);
    }
    // The save dialog of the export's share sheet, opened by its row.
    QFileDialog *openSaveDialog()
    {
        screen->click(inExportSheet(QStringLiteral("shareSave")));
        return modal();
    }
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ShareSheetDialogs, SaveAsWritesTheExportWhereTheUserChooses)
{
    addFavorite(QStringLiteral("https://example.org"), 1, QStringLiteral("Example"));
    addHistory(QStringLiteral("seen once"));
    main().save();
    const QString documents = home + QStringLiteral("/Documents");
    const QString folder = documents + QStringLiteral("/Exports");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile earlier(folder + QStringLiteral("/earlier.csv"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    const mode_t umaskBefore = ::umask(027);
    open();
    openExportSheet();

    testing_support::QtLeaksIgnored qtDialog;
    // A name longer than any the file system takes is refused in the dialog, which stays.
    QFileDialog *dialog = openSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(belongsToTheWindow(dialog, QStringLiteral("Save As")));
    ASSERT_TRUE(showsFolder(dialog, documents)) << "the dialog shows the documents folder";
    ASSERT_NE(nameField(dialog), nullptr);
    EXPECT_EQ(nameField(dialog)->text(), QStringLiteral("exported_data.csv"));
    typeName(dialog, QString(300, QLatin1Char('x')));
    key(Qt::Key_Return);
    EXPECT_EQ(modal(), dialog);
    // A file that cannot be written (its folder is a file): the error shows in the sheet, which stays.
    typeName(dialog, QStringLiteral("Exports/earlier.csv/x.csv"));
    key(Qt::Key_Return);
    ASSERT_TRUE(noDialog());
    ASSERT_TRUE(MainScreen::waitFor([this] {
        QQuickItem *failure = inExportSheet(QStringLiteral("shareFailure"));
        return failure && failure->isVisible() && !failure->property("text").toString().isEmpty();
    }));
    EXPECT_TRUE(screen->isSheetOpen(QStringLiteral("activitySheet")));
    EXPECT_EQ(QDir(documents).entryList(QDir::Files), QStringList());

    // Again, from the suggestion: a name of the user's stays as the user goes into a folder, up, and down again.
    dialog = openSaveDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(showsFolder(dialog, documents));
    EXPECT_EQ(nameField(dialog)->text(), QStringLiteral("exported_data.csv"));
    typeName(dialog, QStringLiteral("my codes.csv"));
    doubleClickEntry(dialog, QStringLiteral("Exports"));
    ASSERT_TRUE(showsFolder(dialog, folder));
    EXPECT_EQ(nameField(dialog)->text(), QStringLiteral("my codes.csv"));
    click(upButton(dialog));
    ASSERT_TRUE(showsFolder(dialog, documents));
    EXPECT_EQ(nameField(dialog)->text(), QStringLiteral("my codes.csv"));
    doubleClickEntry(dialog, QStringLiteral("Exports"));
    ASSERT_TRUE(showsFolder(dialog, folder));
    EXPECT_EQ(nameField(dialog)->text(), QStringLiteral("my codes.csv"));
    // Back in the name field (the list has the keyboard after the double click), Return saves.
    click(nameField(dialog));
    key(Qt::Key_Return);

    const QString saved = folder + QStringLiteral("/my codes.csv");
    ASSERT_TRUE(MainScreen::waitFor([&] { return QFile::exists(saved); }));
    ::umask(umaskBefore);
    EXPECT_EQ(contents(saved), QByteArray("Title,URL\nExample,https://example.org\n ,seen once\n"));
    struct stat status{};
    ASSERT_EQ(::stat(QFile::encodeName(saved).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u) << "the user's umask";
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

class SizedDialogs : public ShareSheetDialogs, public ::testing::WithParamInterface<QSize> {
protected:
    void openSized()
    {
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents")));
        screen = std::make_unique<MainScreen>(sandbox, environment, main(), GetParam());
        ASSERT_TRUE(screen->ready()) << screen->errors().join('\n').toStdString();
    }
};

// The save dialog opens over the window, with the keyboard in its name field and the suggested name's stem
// selected: typing a name and Return save the export under it.
TEST_P(SizedDialogs, SaveDialogTakesANameFromTheKeyboard)
{
    addFavorite(QStringLiteral("https://example.org"), 1, QStringLiteral("Example"));
    main().save();
    openSized();
    openExportSheet();

    testing_support::QtLeaksIgnored qtDialog;
    QFileDialog *dialog = openSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(belongsToTheWindow(dialog, QStringLiteral("Save As")));
    QLineEdit *field = nameField(dialog);
    ASSERT_NE(field, nullptr);
    keyboardWindow();
    EXPECT_TRUE(field->hasFocus()) << "the name field has the keyboard";
    EXPECT_EQ(field->selectedText(), QStringLiteral("exported_data"));

    type(QStringLiteral("march"));
    EXPECT_EQ(field->text(), QStringLiteral("march.csv"));
    key(Qt::Key_Return);
    const QString saved = home + QStringLiteral("/Documents/march.csv");
    ASSERT_TRUE(MainScreen::waitFor([&] { return QFile::exists(saved); }));
    EXPECT_EQ(contents(saved), QByteArray("Title,URL\nExample,https://example.org\n"));
    EXPECT_TRUE(MainScreen::waitFor([this] { return screen->isSheetClosed(QStringLiteral("activitySheet")); }));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// The image dialog opens over the window too, and Escape cancels it.
TEST_P(SizedDialogs, ImageDialogOpensOverTheWindowAndEscapeCancelsIt)
{
    openSized();

    testing_support::QtLeaksIgnored qtDialog;
    screen->click(item(QStringLiteral("photoButton")));
    QFileDialog *dialog = modal();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(belongsToTheWindow(dialog, QStringLiteral("Scan from photo library")));
    key(Qt::Key_Escape);
    EXPECT_TRUE(noDialog());
    EXPECT_TRUE(MainScreen::waitFor([this] { return !screen->content().topButtons()->isPresentedImagePicker(); }));
    EXPECT_TRUE(MainScreen::waitFor([this] { return QGuiApplication::focusWindow() == screen->window(); }))
        << "the keyboard is back in the window";
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// Settings, Tab to Export CSV, Return, Tab to "Save As…", Return: the dialog gives the keyboard back to the window,
// to "Save As…" when it is cancelled, and once the export is saved. The share sheet, closed by the save or by Escape,
// gives it back to Export CSV, where Escape closes the settings.
TEST_P(SizedDialogs, TheKeyboardComesBackFromTheSaveDialog)
{
    openSized();
    const auto focused = [this] {
        QQuickItem *focus = screen->window()->activeFocusItem();
        return focus ? focus->objectName() : QString();
    };
    const auto tabTo = [&](const QString &name) {
        for (int i = 0; i < 40 && focused() != name; ++i)
            screen->key(Qt::Key_Tab);
        return focused() == name;
    };
    const auto exportHasTheKeyboard = [&] {
        return MainScreen::waitFor([&] { return focused() == QLatin1String("exportRow"); });
    };
    ASSERT_TRUE(tabTo(QStringLiteral("favoriteListView.settings")));
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(screen->waitForSheet(QStringLiteral("settingsSheet")));
    ASSERT_TRUE(tabTo(QStringLiteral("exportRow")));
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(screen->waitForSheet(QStringLiteral("activitySheet")));

    testing_support::QtLeaksIgnored qtDialog;
    for (const bool saves : {false, true}) {
        ASSERT_TRUE(tabTo(QStringLiteral("shareSave")));
        screen->key(Qt::Key_Return);
        ASSERT_NE(modal(), nullptr);
        if (saves) {
            type(QStringLiteral("by keys"));
            key(Qt::Key_Return);
        } else {
            key(Qt::Key_Escape);
        }
        ASSERT_TRUE(noDialog());
        EXPECT_TRUE(MainScreen::waitFor([this] { return QGuiApplication::focusWindow() == screen->window(); }))
            << "the keyboard is back in the window";
        if (!saves) {
            EXPECT_TRUE(MainScreen::waitFor([&] { return focused() == QLatin1String("shareSave"); }))
                << focused().toStdString();
        }
    }
    ASSERT_TRUE(MainScreen::waitFor([this] { return screen->isSheetClosed(QStringLiteral("activitySheet")); }));
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/Documents/by keys.csv")));
    EXPECT_TRUE(exportHasTheKeyboard()) << focused().toStdString();
    // Closed by Escape, the share sheet gives it back there too.
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(screen->waitForSheet(QStringLiteral("activitySheet")));
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(MainScreen::waitFor([this] { return screen->isSheetClosed(QStringLiteral("activitySheet")); }));
    EXPECT_TRUE(exportHasTheKeyboard()) << focused().toStdString();
    screen->key(Qt::Key_Escape);
    EXPECT_TRUE(MainScreen::waitFor([this] { return screen->isSheetClosed(QStringLiteral("settingsSheet")); }));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizedDialogs, ::testing::Values(QSize(390, 844), QSize(320, 480)),
                         main_screen::windowSizeName);

enum class Answer { ClickNo, Escape, Return, ClickYes };

struct ReplaceCase {
    const char *name;
    Answer answer;
};

void PrintTo(const ReplaceCase &replace, std::ostream *out)
{
    *out << replace.name;
}

class ReplaceQuestion : public ShareSheetDialogs, public ::testing::WithParamInterface<ReplaceCase> {};

// Saving under a name that is taken asks first, while the dialog is still open; only "Yes" writes over the file. No,
// the default, is also what Return and Escape take: the user is back in the dialog, with the name given, and the
// file and the sheet are as they were.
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
    QFileDialog *dialog = openSaveDialog();
    ASSERT_NE(dialog, nullptr);
    // The question waits for its answer in a loop of its own: it is looked at and answered from within that loop,
    // as soon as it shows.
    bool asked = false;
    QTimer answering;
    answering.setInterval(10);
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!question || !question->isVisible())
            return;
        answering.stop();
        asked = true;
        EXPECT_TRUE(dialog->isVisible()) << "over the dialog";
        EXPECT_TRUE(question->text().contains(QLatin1String("exported_data.csv")));
        QAbstractButton *yes = question->button(QMessageBox::Yes);
        QAbstractButton *no = question->button(QMessageBox::No);
        ASSERT_TRUE(yes && no);
        EXPECT_EQ(static_cast<QAbstractButton *>(question->defaultButton()), no) << "it starts on No";
        switch (replace.answer) {
        case Answer::ClickNo: click(no); break;
        case Answer::Escape: key(Qt::Key_Escape); break;
        case Answer::Return: key(Qt::Key_Return); break;
        case Answer::ClickYes: click(yes); break;
        }
    });
    answering.start();
    key(Qt::Key_Return);
    ASSERT_TRUE(MainScreen::waitFor([&] { return asked; })) << "the taken name is asked about";
    const bool replaced = replace.answer == Answer::ClickYes;
    if (replaced) {
        ASSERT_TRUE(noDialog());
        EXPECT_TRUE(MainScreen::waitFor([&] { return screen->isSheetClosed(QStringLiteral("activitySheet")); }));
    } else {
        ASSERT_EQ(modal(), dialog) << "back in the dialog";
        EXPECT_EQ(nameField(dialog)->text(), QStringLiteral("exported_data.csv"));
        key(Qt::Key_Escape);
        ASSERT_TRUE(noDialog());
        EXPECT_TRUE(screen->isSheetOpen(QStringLiteral("activitySheet")));
    }
    EXPECT_EQ(contents(taken),
              replaced ? QByteArray("Title,URL\nExample,https://example.org\n") : QByteArray("an earlier export\n"));
    EXPECT_TRUE(screen->isSheetOpen(QStringLiteral("settingsSheet")));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, ReplaceQuestion,
                         ::testing::Values(ReplaceCase{"ClickNo", Answer::ClickNo},
                                           ReplaceCase{"Escape", Answer::Escape},
                                           ReplaceCase{"Return", Answer::Return},
                                           ReplaceCase{"ClickYes", Answer::ClickYes}),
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
    screen->click(screen->inSheet(detail, QStringLiteral("shareRow")));
    ASSERT_TRUE(screen->waitForSheet(share));

    testing_support::QtLeaksIgnored qtDialog;
    screen->click(screen->inSheet(share, QStringLiteral("shareSave")));
    ASSERT_NE(modal(), nullptr);

    key(Qt::Key_Escape);
    ASSERT_TRUE(noDialog());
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
