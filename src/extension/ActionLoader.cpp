/*
 * Collects the attachments of all extension input items and reads them in three passes: images,
 * then links, then texts. runInTurn runs the attempts one after another, and each attempt loads
 * asynchronously and starts the next when it is done. Results gather in a shared PassResults. When
 * all attempts have run, an image's QR code wins over a link and a link over a text, and the
 * winner becomes m_qrContent. presentContent then either creates the ActionContentView with close
 * and open-link callbacks or raises the no-content alert after a short delay.
 */
#include "ActionLoader.h"

#include "ItemProviderLoading.h"

#include "common/qr/QRToolkit.h"
#include "records/UsageAnalytics.h"

#include "platform/foundation/AssignProperty.h"
#include "platform/foundation/Console.h"
#include "platform/runtime/MainQueue.h"
#include "platform/runtime/Worker.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/Localization.h"
#include "platform/ui/UniformTypes.h"

#include <QHash>

#include <vector>

namespace extension {

using records::startUsageAnalytics;
namespace {

using Provider = std::shared_ptr<platform::NSItemProvider>;

// A pass's result and the attachment it came from.
struct Found {
    QString text;
    const platform::NSItemProvider *from = nullptr;
};

// The results of the three passes; within a kind the last success counts.
struct PassResults {
    // Each kind is overwritten by every later success of its pass, so of two links the later one
    // in attachment order is kept.
    std::optional<Found> image;
    std::optional<Found> link;
    std::optional<Found> text;
};

// How the console names each attachment: by the name the sharer gave it, else by its place and kind.
using Names = QHash<const platform::NSItemProvider *, QString>;
// The first matching type decides, in the same order the passes take precedence: a picture, then a
// link, then a text.
QString kindOf(const platform::NSItemProvider &provider)
{
    if (provider.hasItemConformingToTypeIdentifier(platform::UTType::image))
        return QStringLiteral("a picture");
    if (provider.hasItemConformingToTypeIdentifier(platform::UTType::url))
        return QStringLiteral("a link");
    if (provider.hasItemConformingToTypeIdentifier(platform::UTType::text))
        return QStringLiteral("a text");
    return QStringLiteral("of no kind read");
}

Names namesOf(const std::vector<Provider> &providers)
{
    Names names;
    for (size_t index = 0; index < providers.size(); ++index) {
        const platform::NSItemProvider &provider = *providers[index];
        const QString given = provider.suggestedName();
        // Unnamed attachments are numbered from 1 in collected order; for example the third one,
        // holding an image, is named "item 3 (a picture)".
        names.insert(&provider,
                     given.isEmpty() ? QStringLiteral("item %1 (%2)").arg(index + 1).arg(kindOf(provider)) : given);
    }
    return names;
}

// Of several attachments, says which one the code came from and which were not kept (why, each said as it was
// loaded, or its kind came second).
void tellKept(const std::vector<Provider> &providers, const Names &names, const platform::NSItemProvider *kept)
{
    // With a single attachment, or nothing kept, there is nothing to report.
    if (providers.size() < 2 || !kept)
        return;
    QStringList dropped;
    for (const Provider &provider : providers) {
        // Attachments are compared by address, the same keys namesOf used.
        if (provider.get() != kept)
            dropped << names.value(provider.get());
    }
    platform::print(QStringLiteral("Kept: ") + names.value(kept));
    platform::print(QStringLiteral("Not kept: ") + dropped.join(QLatin1String(", ")));
}

// One attempt of a pass: loads one provider and calls `next` when it is done, whatever happened.
using Attempt = std::function<void(std::function<void()> next)>;

void runInTurn(std::shared_ptr<std::vector<Attempt>> attempts, size_t index, std::function<void()> done)
{
    // Past the last attempt, done runs; with no attempts at all it runs at once.
    if (index >= attempts->size()) {
        done();
        return;
    }
    (*attempts)[index]([attempts, index, done] { runInTurn(attempts, index + 1, done); });
}

// Adds an attempt for each provider of the type, in list order: the line, the load, then the value is kept or the
// error written. `keep` calls its second argument once it has kept the value.
template <typename T, typename Load, typename Keep>
void addPass(std::vector<Attempt> &attempts, const std::vector<Provider> &providers, const QString &type,
             const QString &line, Load load, Keep keep)
{
    for (const Provider &provider : providers) {
        // A provider without the type gets no attempt in this pass; a provider with several types
        // gets an attempt in each matching pass.
        if (!provider->hasItemConformingToTypeIdentifier(type))
            continue;
        attempts.push_back([provider, line, load, keep](std::function<void()> next) {
            platform::print(line);
            load(*provider, [provider, keep, next](Loaded<T> loaded) {
                // A failed load prints its error and moves on, so one bad attachment does not stop
                // the chain; on success, keep must call next.
                if (loaded.value) {
                    keep(*loaded.value, *provider, next);
                    return;
                }
                platform::print(loaded.error);
                next();
            });
        });
    }
}

} // namespace

ActionLoader::ActionLoader(std::shared_ptr<platform::NSExtensionContext> extensionContext,
                           platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_extensionContext(std::move(extensionContext))
    , m_environment(environment)
{
}

ActionLoader::~ActionLoader() = default;

void ActionLoader::setIsPresentedNoContentAlert(bool presented)
{
    platform::assignProperty(m_isPresentedNoContentAlert, presented, this,
                             &ActionLoader::isPresentedNoContentAlertChanged);
}

QString ActionLoader::noContentTitle() const
{
    return platform::localizedString(QStringLiteral("No content was found."));
}

void ActionLoader::viewDidLoad()
{
    startUsageAnalytics();
    QPointer<ActionLoader> self(this);
    loadContent([self] {
        if (self)
            self->presentContent();
    });
}

std::optional<QString> ActionLoader::readCode(const QImage &image)
{
    return WendricCommon::QRToolkit::readFrom(image);
}

void ActionLoader::loadContent(std::function<void()> done)
{
    std::vector<Provider> providers;
    // Without an extension context there is nothing to read, and m_qrContent stays empty.
    if (!m_extensionContext) {
        done();
        return;
    }
    for (const auto &input : m_extensionContext->inputItems()) {
        const auto *item = dynamic_cast<const platform::NSExtensionItem *>(input.get());
        // An input that is not an NSExtensionItem ends the loading before any pass runs, so
        // m_qrContent stays empty even if earlier items had attachments.
        if (!item) {
            done();
            return;
        }
        for (const Provider &provider : item->attachments) {
            // Null attachments are skipped, so every later step may dereference a provider.
            if (provider)
                providers.push_back(provider);
        }
    }

    auto results = std::make_shared<PassResults>();
    const Names names = namesOf(providers);
    auto attempts = std::make_shared<std::vector<Attempt>>();
    using Next = std::function<void()>;
    using From = const platform::NSItemProvider &;
    // Attempts are queued image pass first, then links, then texts, and they run in that order;
    // the code reader is copied now, so a reader set after this call does not affect this load.
    addPass<QImage>(*attempts, providers, platform::UTType::image, QStringLiteral("Load image"), &loadImage,
                    [results, names, read = m_readCode](const QImage &image, From from, const Next &next) {
                        // Reading a large picture takes a while: a worker does it, so the window stays live.
                        platform::runOnWorker([read, image] { return read(image); },
                                              [results, next, provider = &from,
                                               name = names.value(&from)](const std::optional<QString> &code) {
                                                  // An image without a code leaves the earlier result.
                                                  if (code)
                                                      results->image = Found{*code, provider};
                                                  else
                                                      platform::print(QStringLiteral("no QR code in ") + name);
                                                  // next runs only after the worker has answered,
                                                  // whether or not a code was found, so each read
                                                  // finishes before the next attempt starts.
                                                  next();
                                              });
                    });
    addPass<platform::URL>(*attempts, providers, platform::UTType::url, QStringLiteral("Load url"), &loadURL,
                           [results](const platform::URL &url, From from, const Next &next) {
                               // A link's absolute string is used as the content text.
                               results->link = Found{url.absoluteString(), &from};
                               next();
                           });
    addPass<QString>(*attempts, providers, platform::UTType::text, QStringLiteral("Load text"), &loadText,
                     [results](const QString &text, From from, const Next &next) {
                         results->text = Found{text, &from};
                         next();
                     });

    QPointer<ActionLoader> self(this);
    // If the loader is gone by the end, nothing more happens and done is not called.
    runInTurn(attempts, 0, [self, results, providers, names, done] {
        if (!self)
            return;
        // For example, an image without a code plus a link gives the link's string, because the
        // image result stayed empty.
        const std::optional<Found> &found =
            results->image ? results->image : results->link ? results->link : results->text;
        if (found)
            self->m_qrContent = found->text;
        tellKept(providers, names, found ? found->from : nullptr);
        done();
    });
}

void ActionLoader::presentContent()
{
    // The content view is a QObject child of this loader; its callbacks go through a QPointer, so
    // they do nothing once the loader is gone.
    if (m_qrContent) {
        QPointer<ActionLoader> self(this);
        m_contentView = new ActionContentView(
            *m_qrContent,
            [self] {
                if (self)
                    self->closeExtension();
            },
            [self](const platform::URL &url) { return self ? self->openURLFromContent(url) : false; },
            m_environment, this);
        emit contentViewChanged();
        return;
    }
    QPointer<ActionLoader> self(this);
    // With no content, the alert property turns true only after the delay has passed on the main
    // queue.
    platform::MainQueue::asyncAfter(noContentAlertDelay, [self] {
        if (self)
            self->setIsPresentedNoContentAlert(true);
    });
}

bool ActionLoader::openURL(const platform::URL &url)
{
    platform::URLOpener::shared().open(url, [](bool accepted) {
        platform::print(accepted ? QStringLiteral("App opened successfully") : QStringLiteral("Failed to open app"));
    });
    // Returns true at once; the outcome of the open reaches only the console.
    return true;
}

bool ActionLoader::openURLFromContent(const platform::URL &url)
{
    return openURL(url);
}

void ActionLoader::closeExtension()
{
    // Both ways out complete the request with no returned items; without a context they do
    // nothing.
    if (m_extensionContext)
        m_extensionContext->completeRequest({});
}

void ActionLoader::completeAfterNoContent()
{
    if (m_extensionContext)
        m_extensionContext->completeRequest({});
}

} // namespace extension
