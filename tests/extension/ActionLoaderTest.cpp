/*
 * Tests ActionLoader, which scans a request's attachments for a QR code, a link or a text and
 * keeps one result. The helpers load and turnsUntil drive the event loop and the sandbox clock
 * together, because pictures are read on a worker that answers through the main queue. The table
 * test fixes the pass order (images, then links, then texts) and the console lines each pass
 * writes. The other tests cover the worker thread, the no-content alert with its pause, and
 * opening links from the hosted content view.
 */
#include "ExtensionFixture.h"

#include "extension/ActionLoader.h"
#include "records/UsageAnalytics.h"

#include "platform/ui/UniformTypes.h"

#include <QBuffer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>

using namespace records;

using extension::ActionLoader;
using namespace extension_tests;
namespace UTType = platform::UTType;

namespace {

QVariant link(const QString &text)
{
    // Dereferences the parsed optional, so text must always be a valid URL.
    return QVariant::fromValue(*platform::URL::fromString(text));
}

QByteArray png(const QImage &image)
{
    // Encodes the image as PNG bytes, so the cases cover attachments given both as a QImage and as
    // data.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ActionLoaderTest : public ExtensionTest {
protected:
    // Loads the request to its end, as the main queue would.
    std::optional<QString> load(ActionLoader &loader)
    {
        bool done = false;
        // The completion only sets done; the result is read from qrContent once the loop has seen
        // it.
        loader.loadContent([&] { done = true; });
        EXPECT_TRUE(turnsUntil([&] { return done; }));
        return loader.qrContent();
    }

    // Runs the main queue's turns until the condition holds: pictures are read on a worker, which answers there.
    bool turnsUntil(const std::function<bool()> &condition)
    {
        return testing_support::runEventLoopUntil([&] {
            // Pending clock work runs on each turn, so main-queue callbacks scheduled by the
            // worker are delivered.
            sandbox.clock().runPending();
            return condition();
        });
    }

    platform::Environment environment;
};

struct LoaderCase {
    const char *name;
    std::vector<std::shared_ptr<platform::NSItemProvider>> attachments;
    // nullopt when no attachment yields anything.
    std::optional<QString> expected;
    // The console lines the case expects, in the order they are written.
    QStringList console;
};

TEST_F(ActionLoaderTest, PassesFindTheCodeThenTheLinkThenTheTextAndWriteTheirLinesInPassOrder)
{
    const QStringList image{UTType::png};
    const QStringList url{UTType::url};
    const QStringList text{UTType::plainText};
    // Within the earliest pass that finds anything, the last item with a result is kept and later
    // passes do not replace it. For example, in two images with codes "first" and "second", item 2
    // is kept; with a link and texts, the link wins. "Not kept" then lists every other item, and
    // nothing is listed when no item yields a result.
    const std::vector<LoaderCase> cases{
        {"screenshot with a code, plus the page's link",
         {attachment(image, picture(QString("WIFI:S:Orvanek;;"))), attachment(url, link("https://orvanek.example/page"))},
         QString("WIFI:S:Orvanek;;"),
         {"Load image", "Load url", "Kept: item 1 (a picture)", "Not kept: item 2 (a link)"}},
        {"photo without a code, plus a link",
         {attachment(image, png(picture(std::nullopt))), attachment(url, link("https://orvanek.example/page"))},
         QString("https://orvanek.example/page"),
         {"Load image", "no QR code in item 1 (a picture)", "Load url", "Kept: item 2 (a link)",
          "Not kept: item 1 (a picture)"}},
        {"first image with a code, second without",
         {attachment(image, picture(QString("first"))), attachment(image, picture(std::nullopt))},
         QString("first"),
         {"Load image", "Load image", "no QR code in item 2 (a picture)", "Kept: item 1 (a picture)",
          "Not kept: item 2 (a picture)"}},
        {"two images with different codes",
         {attachment(image, png(picture(QString("first")))), attachment(image, picture(QString("second")))},
         QString("second"),
         {"Load image", "Load image", "Kept: item 2 (a picture)", "Not kept: item 1 (a picture)"}},
        {"two links, the second given as data",
         {attachment(url, link("https://a.example/")), attachment(url, QByteArray("https://b.example/x y"))},
         QString("https://b.example/x%20y"),
         {"Load url", "Load url", "Kept: item 2 (a link)", "Not kept: item 1 (a link)"}},
        {"a link that is also text, after a text: taken in both passes, the link wins",
         {attachment(text, QString("plain words")), attachment({{UTType::url, link("https://c.example/")}, {UTType::plainText, QString("https://c.example/")}})},
         QString("https://c.example/"),
         {"Load url", "Load text", "Load text", "Kept: item 2 (a link)", "Not kept: item 1 (a text)"}},
        {"data where text was expected: the error, and the earlier text stays",
         {attachment(text, QString("kept")), attachment(text, QByteArray("bytes"))},
         QString("kept"),
         {"Load text", "Load text", "dataIsNotExtractable(public.text)", "Kept: item 1 (a text)",
          "Not kept: item 2 (a text)"}},
        {"a failed load and an image that is a link",
         {attachment(image, {}, QString("The file couldn’t be opened.")), attachment(image, link("https://d.example/"))},
         std::nullopt,
         {"Load image", "The file couldn’t be opened.", "Load image", "dataIsNotExtractable(public.image)"}},
        {"attachments in pass order, not list order",
         {attachment(text, QString("t")), attachment(url, link("https://e.example/")), attachment(image, picture(std::nullopt)),
          attachment(text, QString("u"))},
         QString("https://e.example/"),
         {"Load image", "no QR code in item 3 (a picture)", "Load url", "Load text", "Load text",
          "Kept: item 2 (a link)", "Not kept: item 1 (a text), item 3 (a picture), item 4 (a text)"}},
        {"no attachments", {}, std::nullopt, {}},
    };
    for (const LoaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = sandbox.consoleLines().size();
        // A fresh loader and a fresh console count for each case keep the cases apart.
        ActionLoader loader(request(c.attachments), &environment);
        EXPECT_EQ(load(loader), c.expected);
        EXPECT_EQ(sandbox.consoleLines().mid(before), c.console);
    }
}

TEST_F(ActionLoaderTest, APictureIsReadOnAWorkerAndTheNextAttachmentWaitsForIt)
{
    // The picture comes first and the link second, so the link's load shows whether the loader
    // waits for the picture.
    ActionLoader loader(request({attachment({UTType::png}, picture(QString("in the picture"))),
                                 attachment({UTType::url}, link("https://orvanek.example/"))}),
                        &environment);
    // The read notes its thread and waits for the test.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto readOn = std::make_shared<std::atomic<Qt::HANDLE>>(nullptr);
    // The reader records which thread runs it and blocks until the test releases it, holding the
    // picture pass open.
    loader.setCodeReader([readOn, released](const QImage &image) {
        readOn->store(QThread::currentThreadId());
        released.wait_for(std::chrono::seconds(30)); // the bound only ends a broken run
        return ActionLoader::readCode(image);
    });
    const qsizetype before = sandbox.consoleLines().size();
    bool done = false;
    loader.loadContent([&] { done = true; });

    ASSERT_TRUE(turnsUntil([&] { return readOn->load() != nullptr; }));
    // The read runs off the test's thread, on the worker.
    ASSERT_NE(readOn->load(), QThread::currentThreadId());
    sandbox.clock().runPending();
    // While the read is blocked, only the picture's load has been logged; the link waits.
    EXPECT_EQ(sandbox.consoleLines().mid(before), QStringList{"Load image"});
    release.set_value();
    ASSERT_TRUE(turnsUntil([&] { return done; }));
    EXPECT_EQ(loader.qrContent(), QString("in the picture"));
    EXPECT_EQ(sandbox.consoleLines().mid(before),
              (QStringList{"Load image", "Load url", "Kept: item 1 (a picture)", "Not kept: item 2 (a link)"}));
}

TEST_F(ActionLoaderTest, NothingFoundShowsTheAlertAfterAPauseAndOKEndsTheRequest)
{
    // Three requests find nothing: one with no input items, one with a single empty item, and one
    // whose only picture holds no code.
    for (auto context : {std::make_shared<platform::NSExtensionContext>(),
                         std::make_shared<platform::NSExtensionContext>(
                             std::vector<std::shared_ptr<platform::NSInputItem>>{std::make_shared<platform::NSInputItem>()}),
                         request({attachment({UTType::png}, picture(std::nullopt))})}) {
        int completions = 0;
        context->setOnComplete([&] { ++completions; });
        ActionLoader loader(context, &environment);
        loader.viewDidLoad();
        // Loaded once the alert's pause is all that is left.
        ASSERT_TRUE(turnsUntil([&] { return sandbox.clock().pendingCount() > 0; }));
        EXPECT_EQ(loader.qrContent(), std::nullopt);
        EXPECT_EQ(loader.contentView(), nullptr);
        // The alert appears only once the full 0.3 seconds have passed, not at 0.29.
        sandbox.clock().advance(0.29);
        EXPECT_FALSE(loader.isPresentedNoContentAlert());
        sandbox.clock().advance(0.01);
        EXPECT_TRUE(loader.isPresentedNoContentAlert());
        EXPECT_EQ(loader.noContentTitle(), "No content was found.");
        // Confirming the alert completes the request exactly once.
        loader.completeAfterNoContent();
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(context->isCompleted());
    }
    // Analytics started under the application's identifier, nothing sent, and the store never opened.
    EXPECT_EQ(analytics->appIDs, std::vector<QString>(3, analyticsAppID));
    EXPECT_TRUE(analytics->sent.empty());
}

TEST_F(ActionLoaderTest, FoundContentIsHostedAndItsLinksOpenThroughTheDesktop)
{
    auto context = request({attachment({UTType::plainText}, QString("https://orvanek.example/menu"))});
    ActionLoader loader(context, &environment);
    loader.viewDidLoad();
    sandbox.clock().runPending();
    ASSERT_NE(loader.contentView(), nullptr);
    EXPECT_EQ(loader.contentView()->newQRCode()->url(), "https://orvanek.example/menu");

    const qsizetype before = sandbox.consoleLines().size();
    EXPECT_TRUE(loader.openURLFromContent(*platform::URL::fromString("https://orvanek.example/menu")));
    // With the opener refusing, openURL still returns true; the failure shows only in the console
    // line.
    opener->answer = false;
    EXPECT_TRUE(loader.openURL(*platform::URL::fromString("https://orvanek.example/closed")));
    sandbox.clock().runPending();
    ASSERT_EQ(opener->opened.size(), 2u);
    EXPECT_EQ(opener->opened[0].absoluteString(), "https://orvanek.example/menu");
    EXPECT_EQ(sandbox.consoleLines().mid(before), (QStringList{"App opened successfully", "Failed to open app"}));

    // Showing and then hiding the sheet completes the request, and a second later no no-content
    // alert has appeared.
    loader.contentView()->setIsShowingSheet(true);
    loader.contentView()->setIsShowingSheet(false);
    EXPECT_TRUE(context->isCompleted());
    sandbox.clock().advance(1);
    EXPECT_FALSE(loader.isPresentedNoContentAlert());
}

} // namespace
