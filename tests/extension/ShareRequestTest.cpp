/*
 * Tests that build share requests from command-line arguments and from dropped or pasted MIME
 * data, then hand the resulting input items to an ActionLoader and check the qrContent text it
 * settles on. The fixture's found helper drives each loader to completion. It alternates between
 * draining the global thread pool, where files are read, and running the sandbox clock's pending
 * main-queue work, where those reads answer. The cases cover how many items are made, their order
 * and their kinds, image-file limits and the console lines they produce, the shapes MIME data can
 * take, and how text files are decoded by byte-order mark, with replacement characters for broken
 * units.
 */
#include "ExtensionFixture.h"

#include "extension/ActionLoader.h"
#include "extension/ShareRequest.h"

#include "platform/image/ImageFile.h"
#include "platform/ui/UniformTypes.h"

#include <QFile>
#include <QMimeData>
#include <QStringEncoder>
#include <QThreadPool>

using extension::ActionLoader;
using namespace extension_tests;
namespace ShareRequest = extension::ShareRequest;
namespace UTType = platform::UTType;

namespace {

class ShareRequestTest : public ExtensionTest {
protected:
    // The code text the loader finds in the items.
    std::optional<QString> found(std::vector<std::shared_ptr<platform::NSInputItem>> items)
    {
        // The loader reads the items through an extension context that owns them, and it is given
        // the fixture's environment by pointer, so the environment must outlive it.
        ActionLoader loader(std::make_shared<platform::NSExtensionContext>(std::move(items)), &environment);
        bool done = false;
        loader.loadContent([&] { done = true; });
        // Files are read on worker threads; their answers then wait on the main queue.
        for (int turn = 0; !done && turn < 1000; ++turn) {
            // Blocking until the worker reads finish makes sure their answers are already queued
            // on the main queue before runPending delivers them.
            QThreadPool::globalInstance()->waitForDone();
            // A delivered answer may start more reads, hence the loop. The cap of 1000 turns makes
            // a loader that never calls back end the test with whatever qrContent holds, instead
            // of hanging.
            sandbox.clock().runPending();
        }
        // Returns nullopt when no item yields content, as in the bounded-image test.
        return loader.qrContent();
    }

    // Assumes the item is an NSExtensionItem with at least one attachment; at(0) throws when there
    // is none.
    static const platform::NSItemProvider &only(const std::shared_ptr<platform::NSInputItem> &item)
    {
        return *static_cast<platform::NSExtensionItem &>(*item).attachments.at(0);
    }

    QString file(const QString &name, const QByteArray &bytes)
    {
        // Files go into the sandbox directory, and the same name overwrites an earlier file, which
        // the decoding loops rely on when they rewrite note.txt for each case.
        const QString path = sandbox.path() + "/" + name;
        QFile out(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void and this helper returns the path.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    platform::Environment environment;
};

TEST_F(ShareRequestTest, TheCommandLineMakesOneItemPerValueInOrder)
{
    const QString code = sandbox.path() + "/code.png";
    ASSERT_TRUE(picture(QString("from the file")).save(code));
    const QString note = file("note.txt", "a note");
    const auto parsed = ShareRequest::fromArguments(
        {"--text", "words", "--url", "https://a.example/", code, "file://" + note, "https://b.example/x", "--image", code});
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    ASSERT_EQ(parsed.items.size(), 6u);
    const std::vector<QString> kinds{UTType::text, UTType::url, UTType::image, UTType::text, UTType::url, UTType::image};
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_TRUE(only(parsed.items[i]).hasItemConformingToTypeIdentifier(kinds[i])) << i;
    // An item made with --url carries only the URL type, unlike a dragged link, which also carries
    // its text.
    EXPECT_FALSE(only(parsed.items[1]).hasItemConformingToTypeIdentifier(UTType::text));
    // The picture wins even though "words" and a URL come before it in the list.
    EXPECT_EQ(found(parsed.items), QString("from the file"));

    // The text file's contents win over the inline --text value given before it.
    EXPECT_EQ(found(ShareRequest::fromArguments({"--text", "words", "file://" + note}).items), QString("a note"));
    EXPECT_EQ(ShareRequest::fromArguments({"--url"}).error, "--url needs a value");
    EXPECT_EQ(ShareRequest::fromArguments({"--verbose"}).error, "Unknown option --verbose");
}

TEST_F(ShareRequestTest, ImageFilesAreBoundedAndTheirProblemsReachTheConsole)
{
    const QString big = sandbox.path() + "/big.png";
    {
        QFile out(big);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Resizing to one byte past the limit gives an oversized file without writing its bytes.
        ASSERT_TRUE(out.resize(platform::maximumImageFileBytes + 1));
    }
    const QString notImage = file("not-image.png", "no picture in here");
    const auto parsed = ShareRequest::fromArguments(
        {"--image", big, "--image", sandbox.path(), "--image", sandbox.path() + "/missing.png", "--image", notImage});
    EXPECT_EQ(found(parsed.items), std::nullopt);
    const QStringList lines = sandbox.consoleLines();
    // Two console lines per bad file. The second line of each pair is the one that carries the
    // file name and the reason.
    ASSERT_EQ(lines.size(), 8) << lines.join('\n').toStdString();
    // Each problem names its file and its reason.
    EXPECT_TRUE(lines[1].contains("big.png") && lines[1].contains("larger than 256 MB")) << lines[1].toStdString();
    EXPECT_TRUE(lines[3].contains("it is a folder")) << lines[3].toStdString();
    EXPECT_TRUE(lines[5].contains("missing.png")) << lines[5].toStdString();
    EXPECT_TRUE(lines[7].contains("not an image")) << lines[7].toStdString();
}

TEST_F(ShareRequestTest, DropsAndPastesGiveImagesLinksWithTheirTextFilesAndTexts)
{
    QMimeData image;
    image.setImageData(picture(QString("pasted code")));
    EXPECT_EQ(found(ShareRequest::fromMimeData(image)), QString("pasted code"));

    QMimeData dragged;
    // A link dragged together with its title.
    dragged.setUrls({QUrl("https://orvanek.example/page")});
    dragged.setText("The page");
    const auto items = ShareRequest::fromMimeData(dragged);
    // The URL and its text end up in a single item rather than in two.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(only(items[0]).hasItemConformingToTypeIdentifier(UTType::url));
    EXPECT_TRUE(only(items[0]).hasItemConformingToTypeIdentifier(UTType::text));
    // The URL, not the accompanying text, becomes the content.
    EXPECT_EQ(found(items), QString("https://orvanek.example/page"));

    const QString code = sandbox.path() + "/dropped.png";
    ASSERT_TRUE(picture(QString("dropped file")).save(code));
    QMimeData files;
    // A local file URL is read as a file, so the picture inside it is found, not the path.
    files.setUrls({QUrl::fromLocalFile(code)});
    EXPECT_EQ(found(ShareRequest::fromMimeData(files)), QString("dropped file"));

    QMimeData text;
    text.setText("just words");
    EXPECT_EQ(found(ShareRequest::fromMimeData(text)), QString("just words"));
    // MIME data with nothing in it produces no items at all.
    EXPECT_TRUE(ShareRequest::fromMimeData(QMimeData()).empty());
}

TEST_F(ShareRequestTest, ATextFileIsReadByItsByteOrderMarkElseAsUTF8)
{
    // Non-ASCII letters and an emoji, which needs a surrogate pair in UTF-16, exercise multi-unit
    // characters in every encoding.
    const QString text = QStringLiteral("Grüße 🙂 https://orvanek.example/ü");
    const auto encoded = [&](QStringConverter::Encoding encoding, bool mark) {
        // WriteBom puts a byte-order mark in front; Default writes none. Only the first UTF-8 case
        // goes without a mark.
        QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", encoded(QStringConverter::Utf8, false)},
        {"UTF-8 with a byte-order mark", encoded(QStringConverter::Utf8, true)},
        {"UTF-16 LE", encoded(QStringConverter::Utf16LE, true)},
        {"UTF-16 BE", encoded(QStringConverter::Utf16BE, true)},
        {"UTF-32 LE", encoded(QStringConverter::Utf32LE, true)},
        {"UTF-32 BE", encoded(QStringConverter::Utf32BE, true)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A bare path argument makes a text item from the file, so its decoding decides the
        // result.
        EXPECT_EQ(found(ShareRequest::fromArguments({file("note.txt", c.bytes)}).items), text);
    }
    // Without a mark, bytes that are no UTF-8 stay marked as such.
    EXPECT_EQ(found(ShareRequest::fromArguments({file("note.txt", "caf\xe9")}).items), QString("caf\uFFFD"));
}

TEST_F(ShareRequestTest, EachBrokenOrCutUnitOfATextFileIsReadAsOneReplacementCharacter)
{
    // Each broken or cut unit is expected to become exactly one of these.
    const QString bad(QChar::ReplacementCharacter);
    const struct {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-16 LE, a lone first half", QByteArray("\xff\xfe" "a\0" "\x3d\xd8" "b\0", 8), "a" + bad + "b"},
        {"UTF-16 BE, a lone second half", QByteArray("\xfe\xff" "\0a" "\xde\x42" "\0b", 8), "a" + bad + "b"},
        {"UTF-16 BE, a first half at the end", QByteArray("\xfe\xff" "\0a" "\xd8\x3d", 6), "a" + bad},
        {"UTF-16 LE, an odd last byte", QByteArray("\xff\xfe" "a\0" "b\0" "c", 7), "ab" + bad},
        {"UTF-32 LE, a cut last unit", QByteArray("\xff\xfe\0\0" "a\0\0\0" "b\0", 10), "a" + bad},
        {"UTF-32 BE, a half of a pair and a number past the last character",
         QByteArray("\0\0\xfe\xff" "\0\0\0a" "\0\0\xd8\x3d" "\0\x11\0\0" "\0\0\0b", 20), "a" + bad + bad + "b"},
    };
    // SCOPED_TRACE names the failing case, because every case writes the same note.txt.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(found(ShareRequest::fromArguments({file("note.txt", c.bytes)}).items), c.text);
    }
}

} // namespace
