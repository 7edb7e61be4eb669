/*
 * Exercises the platform services behind the UI: haptics, the memory and system pasteboards, a
 * folder-backed photo library, ShareLink under a recording and a sheet-based service, and the
 * document picker. Haptics, the general pasteboard, the URL opener and the share service are
 * process-wide instances swapped through setShared or setGeneral, which return the instance they
 * replace; the tests put that one back at their end. Sandbox gives each test its own paths, a
 * runtime folder and a clock whose queued work runs only on runPending.
 */
#include "platform/services/URLOpener.h"
#include "platform/ui/DocumentPicker.h"
#include "platform/ui/Haptics.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/ShareLink.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

namespace {

TEST(UiHaptics, SharedServiceRecordsEachFeedbackInOrder)
{
    auto recorder = std::make_shared<HapticsRecorder>();
    // setShared returns the instance it replaces, which is put back at the end.
    auto previous = Haptics::setShared(recorder);
    Haptics::shared().play(Haptics::Feedback::Success);
    Haptics::shared().play(Haptics::Feedback::Error);
    Haptics::shared().play(Haptics::Feedback::Success);
    EXPECT_EQ(recorder->played, (std::vector{Haptics::Feedback::Success, Haptics::Feedback::Error,
                                             Haptics::Feedback::Success}));
    EXPECT_EQ(recorder->count(Haptics::Feedback::Success), 2);
    EXPECT_EQ(recorder->count(Haptics::Feedback::LightImpact), 0);
    Haptics::setShared(previous);
}

TEST(UiPasteboard, MemoryAndSystemPasteboardsHoldTextsAndLinks)
{
    MemoryPasteboard memory;
    EXPECT_FALSE(memory.hasStrings() || memory.hasURLs());
    // Setting an empty text still counts as holding a string, so hasStrings turns true with
    // string() empty.
    memory.setString(QString()); // an empty text still counts as a text
    EXPECT_TRUE(memory.hasStrings());
    EXPECT_EQ(memory.string(), QString());
    memory.setItems(QStringLiteral("words"), URL::fromString(QStringLiteral("https://example.org")));
    EXPECT_TRUE(memory.hasStrings() && memory.hasURLs());
    // setURL replaces every item, so the earlier text is gone afterwards.
    memory.setURL(*URL::fromString(QStringLiteral("https://example.com/x")));
    EXPECT_FALSE(memory.hasStrings());
    EXPECT_EQ(memory.url()->absoluteString(), QStringLiteral("https://example.com/x"));

    // The system pasteboard writes to the real clipboard of the running session.
    SystemPasteboard system;
    system.setString(QStringLiteral("plain text"));
    EXPECT_TRUE(system.hasStrings());
    EXPECT_FALSE(system.hasURLs());
    EXPECT_EQ(system.string(), QStringLiteral("plain text"));
    system.setURL(*URL::fromString(QStringLiteral("https://example.org/a?b=c")));
    ASSERT_TRUE(system.hasURLs());
    EXPECT_EQ(system.url()->absoluteString(), QStringLiteral("https://example.org/a?b=c"));
}

TEST(UiPhotoLibrary, SavesPngsAndReportsAnUnwritableFolderAsNoPermission)
{
    testing_support::Sandbox sandbox;
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    FolderPhotoLibrary library(sandbox.path() + QStringLiteral("/Pictures/Vellumo"));

    std::vector<std::optional<PhotoLibraryError>> results;
    const auto record = [&](std::optional<PhotoLibraryError> error) { results.push_back(error); };
    // Both saves finish only when the sandbox clock runs pending work, and their completions come
    // in call order.
    library.saveImage(image, record);
    library.saveImage(image, record);
    EXPECT_TRUE(results.empty()); // the completion comes on the main queue
    sandbox.clock().runPending();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0] || results[1]);
    ASSERT_EQ(library.savedFiles().size(), 2);
    // Two saves of the same image go to two different files.
    EXPECT_NE(library.savedFiles()[0], library.savedFiles()[1]);
    EXPECT_EQ(QImage(library.savedFiles()[1]).size(), QSize(40, 40));

    // A plain file stands where a folder is needed, so the denied library cannot make its folder
    // beneath it; this is reported as AccessDenied with a description.
    QFile blocker(sandbox.path() + QStringLiteral("/not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FolderPhotoLibrary denied(blocker.fileName() + QStringLiteral("/Vellumo"));
    denied.saveImage(image, record);
    // A null image fails with some error and adds no file.
    library.saveImage(QImage(), record);
    sandbox.clock().runPending();
    ASSERT_EQ(results.size(), 4u);
    ASSERT_TRUE(results[2]);
    EXPECT_EQ(results[2]->code, PhotoLibraryError::AccessDenied);
    EXPECT_FALSE(results[2]->localizedDescription.isEmpty());
    ASSERT_TRUE(results[3]);
    EXPECT_EQ(library.savedFiles().size(), 2);
}

TEST(UiShareLink, RecorderOrSheetAndTheSheetsThreeActions)
{
    testing_support::Sandbox sandbox;
    auto pasteboard = std::make_shared<MemoryPasteboard>();
    auto previousPasteboard = Pasteboard::setGeneral(pasteboard);
    auto opener = std::make_shared<URLOpenerRecorder>();
    auto previousOpener = URLOpener::setShared(opener);

    ShareLink link(QStringLiteral("https://example.org/page"));
    auto recorder = std::make_shared<ShareRecorder>();
    // With the recording service, present hands the item over at once and nothing stays presented.
    auto previousService = ShareService::setShared(recorder);
    link.present();
    EXPECT_EQ(recorder->items, std::vector<QString>{QStringLiteral("https://example.org/page")});
    EXPECT_FALSE(link.isPresented());

    // With the sheet service, present keeps the link presented until copy, a successful save or
    // another action closes it.
    ShareService::setShared(std::make_shared<ShareSheetService>());
    link.present();
    EXPECT_TRUE(link.isPresented());
    EXPECT_TRUE(link.canOpen());
    link.copyItem();
    EXPECT_FALSE(link.isPresented());
    EXPECT_EQ(pasteboard->url()->absoluteString(), QStringLiteral("https://example.org/page"));

    link.present();
    const QString file = sandbox.path() + QStringLiteral("/shared.txt");
    // saveItem takes a file URL string; a path into a missing folder fails and leaves the sheet
    // presented.
    EXPECT_TRUE(link.saveItem(QUrl::fromLocalFile(file).toString()));
    EXPECT_FALSE(link.isPresented());
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("https://example.org/page"));
    link.present();
    EXPECT_FALSE(link.saveItem(sandbox.path() + QStringLiteral("/missing/folder/x.txt")));
    EXPECT_TRUE(link.isPresented());

    // The item parses as a URL, so openItem hands it to the shared URL opener.
    link.openItem();
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].absoluteString(), QStringLiteral("https://example.org/page"));

    // Plain words cannot be opened, so openItem does nothing and copy stores a string with no URL.
    ShareLink text(QStringLiteral("just some words"));
    EXPECT_FALSE(text.canOpen());
    text.openItem();
    text.copyItem();
    EXPECT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(pasteboard->string(), QStringLiteral("just some words"));
    EXPECT_FALSE(pasteboard->hasURLs());

    ShareService::setShared(previousService);
    URLOpener::setShared(previousOpener);
    Pasteboard::setGeneral(previousPasteboard);
}

struct PickRecorder : DocumentPickerViewController::Delegate {
    void documentPickerDidPickDocumentsAtURLs(DocumentPickerViewController &, const std::vector<URL> &urls) override
    {
        picks.push_back(urls);
    }
    void documentPickerWasCancelled(DocumentPickerViewController &) override { ++cancelled; }
    std::vector<std::vector<URL>> picks;
    int cancelled = 0;
};

TEST(UiDocumentPicker, HandsOverTheFirstItemOrCopiesOfIt)
{
    testing_support::Sandbox sandbox;
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/a/inner"));
    QFile file(dir.path() + QStringLiteral("/a/inner/note.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hello");
    file.close();

    PickRecorder delegate;
    DocumentPickerViewController folders({QStringLiteral("public.folder")}, false);
    folders.setDelegate(&delegate);
    EXPECT_TRUE(folders.picksFolders());
    // Two folders are offered, yet the delegate gets only the first.
    folders.pick({QUrl::fromLocalFile(dir.path() + QStringLiteral("/a")), QUrl::fromLocalFile(dir.path())});
    ASSERT_EQ(delegate.picks.size(), 1u);
    ASSERT_EQ(delegate.picks[0].size(), 1u);
    EXPECT_EQ(delegate.picks[0][0].toLocalFile(), dir.path() + QStringLiteral("/a"));
    folders.cancel();
    EXPECT_EQ(delegate.cancelled, 1);

    // The true argument makes the delegate receive a copy of the folder instead of the folder
    // itself.
    DocumentPickerViewController copies({QStringLiteral("public.folder")}, true);
    copies.setDelegate(&delegate);
    copies.pick({QUrl::fromLocalFile(dir.path() + QStringLiteral("/a"))});
    ASSERT_EQ(delegate.picks.size(), 2u);
    ASSERT_EQ(delegate.picks[1].size(), 1u);
    // Copies go to a folder of the user's own, not into a temporary folder others share.
    const QString copy = delegate.picks[1][0].toLocalFile();
    const QString inbox = sandbox.runtimeFolder() + QStringLiteral("/vellumo/Inbox");
    // The copy's folder sits directly in the Inbox, and its contents come along.
    EXPECT_EQ(QFileInfo(QFileInfo(copy).absolutePath()).absolutePath(), inbox);
    EXPECT_TRUE(QFile::exists(copy + QStringLiteral("/inner/note.txt")));
    // lstat reads each folder's own mode; masked with 07777, only the owner may read, write and
    // enter it.
    for (const QString &folder : {inbox, QFileInfo(copy).absolutePath()}) {
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u) << folder.toStdString();
    }

    // An image type picks files, and its single name filter includes PNG files.
    DocumentPickerViewController images({QStringLiteral("public.image")}, false);
    EXPECT_FALSE(images.picksFolders());
    ASSERT_EQ(images.nameFilters().size(), 1);
    EXPECT_TRUE(images.nameFilters()[0].contains(QStringLiteral("*.png")));
}

} // namespace
