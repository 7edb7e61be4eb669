/*
 * Drives TopButtonsView directly through the fixture: pasting, picking photos, camera scans,
 * import routes, and the highlight and camera-permission state. Results are read from the
 * newQRCode binding, the analytics and URL-opener recorders, and the two failure counters. Each
 * sandbox.clock().runPending() call stands for one turn of the main queue. Photo reads run on a
 * worker, so those tests either wait with turnsUntil or install their own reader to control when
 * each read finishes.
 */
#include "ImportBarFixture.h"

#include "common/qr/QRToolkit.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>

#include <chrono>
#include <future>
#include <mutex>

#include <optional>

namespace {

using platform::URL;

// Dereferences fromString's optional without a check, so every literal passed here must parse as a
// URL.
URL url(const QString &text)
{
    return *URL::fromString(text);
}

TEST_F(ImportBarTest, PasteTakesTheLinkBeforeTheTextAndAnEmptyTextStillMakesAnEntry)
{
    struct Case {
        std::optional<QString> text;
        std::optional<QString> link;
        QString expected;
    };
    // In the first case both a text and a link are present and the link wins. The third case has
    // an empty text and no link, yet it still yields an entry whose url is empty, unlike a cleared
    // pasteboard.
    const Case cases[] = {
        {QStringLiteral("plain words"), QStringLiteral("https://example.org/a"), QStringLiteral("https://example.org/a")},
        {QStringLiteral("plain words"), std::nullopt, QStringLiteral("plain words")},
        {QString(), std::nullopt, QString()},
    };
    for (const Case &c : cases) {
        pasteboard->setItems(c.text, c.link ? std::optional<URL>(url(*c.link)) : std::nullopt);
        // The binding and the recorder are reset on each pass, so one case's entry or event cannot
        // satisfy the next case's checks.
        newQRCode.set(nullptr);
        analytics->sent.clear();
        bar->pasteFromClipboard();
        // The signal goes at once; the record on the next turn of the main queue.
        EXPECT_EQ(analytics->names(), std::vector<QString>{"Import.topBarButton.clipboard"});
        EXPECT_EQ(newQRCode.get(), nullptr);
        sandbox.clock().runPending();
        ASSERT_NE(newQRCode.get(), nullptr);
        EXPECT_EQ(newQRCode.get()->url(), c.expected);
        // 36 characters is the length of a hyphenated textual UUID, the form each new entry's id
        // takes.
        EXPECT_EQ(newQRCode.get()->uuid().size(), 36);
    }
    EXPECT_EQ(noNewContentCount, 0);
}

TEST_F(ImportBarTest, AnEmptyPasteboardShowsNoNewContentAndSendsNothing)
{
    // A cleared pasteboard, unlike an empty text, takes the no-new-content path: the callback
    // fires and no entry or event appears.
    pasteboard->clear();
    bar->pasteFromClipboard();
    sandbox.clock().runPending();
    EXPECT_EQ(noNewContentCount, 1);
    EXPECT_EQ(newQRCode.get(), nullptr);
    EXPECT_TRUE(analytics->sent.empty());
}

TEST_F(ImportBarTest, APhotoCodeIsTrimmedAndACameraCodeIsKeptAsScanned)
{
    // Leading spaces and a trailing newline surround the link, so the photo path's trimming can be
    // told apart from the scanner's keeping of the raw text.
    const QString spaced = QStringLiteral("  https://example.org/x \n");
    const QString path = sandbox.path() + "/code.png";
    // The code is rendered and saved to disk, so the bar's own photo reader decodes it.
    ASSERT_TRUE(WendricCommon::QRToolkit::generateFrom(spaced, 400)->save(path));

    pickPhoto(path);
    EXPECT_EQ(imported(), QStringLiteral("https://example.org/x"));
    EXPECT_EQ(analytics->names(), std::vector<QString>{"Import.topBarButton.photo"});
    // The import clears the selection, and that change imports nothing.
    EXPECT_TRUE(bar->imageSelection().isEmpty());
    // One more turn shows that clearing the selection posts no second import: there is still only
    // one event.
    sandbox.clock().runPending();
    EXPECT_EQ(analytics->sent.size(), 1u);

    // The scan result is stored exactly as given, and handling it closes the scanner.
    bar->presentScanner();
    bar->handleScanResult(spaced);
    EXPECT_EQ(imported(), spaced);
    EXPECT_FALSE(bar->isPresentingScanner());
    EXPECT_EQ(analytics->names().back(), QStringLiteral("Import.topBarButton.scan"));
}

TEST_F(ImportBarTest, APhotoWithoutAUsableCodeShowsNoCodeDetected)
{
    const QString blank = sandbox.path() + "/blank.png";
    QImage white(200, 200, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(blank));
    const QString spaces = sandbox.path() + "/spaces.png";
    ASSERT_TRUE(WendricCommon::QRToolkit::generateFrom(QStringLiteral(" \n "), 300)->save(spaces));
    const QString notAnImage = sandbox.path() + "/text.png";
    QFile file(notAnImage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();

    // Four failures: a blank image, a code holding only whitespace that trims to nothing, a file
    // that is not an image, and a missing path. Each clears the selection and bumps the no-code
    // counter without sending an event.
    for (const QString &path : {blank, spaces, notAnImage, sandbox.path() + "/missing.png"}) {
        pickPhoto(path);
    }
    EXPECT_EQ(noCodeInImageCount, 4);
    EXPECT_EQ(newQRCode.get(), nullptr);
    EXPECT_TRUE(analytics->sent.empty());
}

TEST_F(ImportBarTest, APhotoIsReadOnAWorkerWhileTheWindowGoesOnAndTheLastPickCounts)
{
    // The first photo's read waits for the test; every read notes its thread and its end.
    struct Reads {
        std::mutex mutex;
        // Maps each photo's file name to the thread that read it, so the test can check that the
        // read left the main thread.
        QHash<QString, Qt::HANDLE> threads;
        QSet<QString> ended;
        // The test fulfils this promise to let the first read finish.
        std::promise<void> release;
    };
    auto reads = std::make_shared<Reads>();
    std::shared_future<void> released = reads->release.get_future().share();
    // This reader replaces decoding. Its answer is padded, so an entry of "code in second.png"
    // shows that the trimming import path ran.
    bar->setPhotoReader([reads, released](const QUrl &photo) -> std::optional<QString> {
        const QString name = photo.fileName();
        {
            std::lock_guard lock(reads->mutex);
            reads->threads.insert(name, QThread::currentThreadId());
        }
        if (name == QLatin1String("first.png"))
            released.wait_for(std::chrono::seconds(30)); // the bound only ends a broken run
        std::lock_guard lock(reads->mutex);
        reads->ended.insert(name);
        return QStringLiteral(" code in %1\n").arg(name);
    });
    const auto started = [reads](const QString &name) {
        std::lock_guard lock(reads->mutex);
        return reads->threads.contains(name);
    };
    const auto ended = [reads](const QString &name) {
        std::lock_guard lock(reads->mutex);
        return reads->ended.contains(name);
    };
    bar->setImageSelection(QUrl::fromLocalFile(sandbox.path() + "/first.png"));
    // One turn hands the read to a worker, and turnsUntil then waits until the worker has begun.
    sandbox.clock().runPending();
    ASSERT_TRUE(turnsUntil([&] { return started("first.png"); }));
    // The read's thread must differ from the test's own thread, which runs the main queue.
    ASSERT_NE(reads->threads.value("first.png"), QThread::currentThreadId());

    // While it reads, the window goes on: a paste is imported.
    pasteboard->setString(QStringLiteral("pasted"));
    bar->pasteFromClipboard();
    sandbox.clock().runPending();
    EXPECT_EQ(imported(), QStringLiteral("pasted"));

    // Another photo picked meanwhile is the one that counts.
    bar->setImageSelection(QUrl::fromLocalFile(sandbox.path() + "/second.png"));
    // The second read is not held back, so its answer arrives while the first read is still
    // blocked.
    ASSERT_TRUE(turnsUntil([&] { return imported() == QStringLiteral("code in second.png"); }));
    EXPECT_TRUE(bar->imageSelection().isEmpty());
    EXPECT_FALSE(ended("first.png"));

    // The first read's answer, when it comes, changes nothing.
    ASSERT_EQ(sandbox.clock().pendingCount(), 0);
    reads->release.set_value();
    // Waits until the first read has ended and its answer has been posted to the main queue.
    ASSERT_TRUE(testing_support::runEventLoopUntil(
        [&] { return ended("first.png") && sandbox.clock().pendingCount() > 0; }));
    // Running that stale answer must leave the second photo's entry in place, trigger no failure
    // and add no photo event.
    sandbox.clock().runPending();
    EXPECT_EQ(imported(), QStringLiteral("code in second.png"));
    EXPECT_EQ(noCodeInImageCount, 0);
    EXPECT_EQ(analytics->names(),
              (std::vector<QString>{"Import.topBarButton.clipboard", "Import.topBarButton.photo"}));
}

TEST_F(ImportBarTest, OnlyALowerCaseTrueOpensTheScannedLink)
{
    struct Case {
        const char *route;
        bool opens;
    };
    const Case cases[] = {
        {"vellumo://scan?openAfterScan=true", true},
        {"vellumo://scan?openAfterScan=false", false},
        {"vellumo://scan?openAfterScan=TRUE", false},
        {"vellumo://scan?openAfterScan", false},
        {"vellumo://scan", false},
        {"vellumo://scan?openAfterScan=true&openAfterScan=false", true},
        {"other://scan?openAfterScan=true", true},
    };
    for (const Case &c : cases) {
        opener->opened.clear();
        bar->handleImportURL(url(QString::fromLatin1(c.route)));
        // Every route here presents the scanner whatever its value, and the scan is stored whether
        // or not it is opened.
        EXPECT_TRUE(bar->isPresentingScanner()) << c.route;
        bar->handleScanResult(QStringLiteral("https://example.org/page"));
        EXPECT_EQ(opener->opened.size(), c.opens ? 1u : 0u) << c.route;
        EXPECT_EQ(imported(), QStringLiteral("https://example.org/page"));
    }
}

TEST_F(ImportBarTest, OpenAfterScanLastsOneOpeningOfTheScanner)
{
    bar->handleImportURL(url(QStringLiteral("vellumo://scan?openAfterScan=true")));
    EXPECT_TRUE(bar->openAfterScan());
    // The user pulls the sheet down.
    bar->setIsPresentingScanner(false);
    EXPECT_FALSE(bar->openAfterScan());

    bar->handleImportURL(url(QStringLiteral("vellumo://scan?openAfterScan=true")));
    bar->handleScanResult(QStringLiteral("https://example.org/first"));
    // A route without the parameter starts a new opening with the choice off, so only the first
    // link is opened.
    bar->handleImportURL(url(QStringLiteral("vellumo://scan")));
    bar->handleScanResult(QStringLiteral("https://example.org/second"));
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0].absoluteString(), QStringLiteral("https://example.org/first"));
}

TEST_F(ImportBarTest, AScannedCodeThatIsNoWebLinkIsStoredButNotOpened)
{
    // None of these has a web scheme, so each is stored unchanged and nothing is opened.
    for (const QString &code : {QStringLiteral("file:///etc/passwd"), QStringLiteral("smb://server/share"),
                                QStringLiteral("mailto:someone@example.org"), QStringLiteral("not a link at all")}) {
        bar->handleImportURL(url(QStringLiteral("vellumo://scan?openAfterScan=true")));
        bar->handleScanResult(code);
        EXPECT_EQ(imported(), code);
    }
    EXPECT_TRUE(opener->opened.empty());
    bar->handleImportURL(url(QStringLiteral("vellumo://scan?openAfterScan=true")));
    // An upper-case scheme still counts as a web link, so the scheme check ignores case.
    bar->handleScanResult(QStringLiteral("HTTPS://example.org/upper"));
    EXPECT_EQ(opener->opened.size(), 1u);
}

TEST_F(ImportBarTest, RoutesServeTheirOwnHostsExactly)
{
    // The scanImage route opens the photo picker, not the scanner.
    bar->handleImportURL(url(QStringLiteral("vellumo://scanImage")));
    EXPECT_TRUE(bar->isPresentedImagePicker());

    pasteboard->setString(QStringLiteral("from a route"));
    // The route defers the paste by one turn, and the paste defers its entry by another, hence the
    // two runPending calls.
    bar->handleImportURL(url(QStringLiteral("vellumo://paste")));
    EXPECT_EQ(newQRCode.get(), nullptr);
    sandbox.clock().runPending(); // the route's turn
    sandbox.clock().runPending(); // the paste's own turn
    EXPECT_EQ(imported(), QStringLiteral("from a route"));
    // Each route records its own event before the paste's clipboard event.
    EXPECT_EQ(analytics->names(),
              (std::vector<QString>{"URLScheme.scanImage", "URLScheme.paste", "Import.topBarButton.clipboard"}));

    analytics->sent.clear();
    // Hosts are matched case-sensitively and unknown hosts are ignored, so none of these opens the
    // scanner or records an event.
    for (const char *other : {"vellumo://Scan", "vellumo://PASTE", "vellumo://showItemWith?id=1"})
        bar->handleImportURL(url(QString::fromLatin1(other)));
    sandbox.clock().runPending();
    EXPECT_FALSE(bar->isPresentingScanner());
    EXPECT_TRUE(analytics->sent.empty());
}

TEST_F(ImportBarTest, TheHighlightPulsesTheShadowAndTheDenialIsReadAnewAtEachOpening)
{
    // After appear the shadow is still, and only the highlight makes it pulse.
    bar->appear();
    EXPECT_FALSE(bar->shadowPulses());
    bar->setHighlight(true);
    EXPECT_TRUE(bar->showFlickAnimation());
    EXPECT_TRUE(bar->shadowPulses());
    bar->setHighlight(false);
    EXPECT_FALSE(bar->showFlickAnimation());

    // The denial stays set after the sheet closes and is cleared only when presentScanner runs
    // again.
    bar->presentScanner();
    bar->setNoCameraPermission(true);
    bar->setIsPresentingScanner(false);
    EXPECT_TRUE(bar->noCameraPermission());
    bar->presentScanner();
    EXPECT_FALSE(bar->noCameraPermission());
}

} // namespace
