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

#include <vector>

namespace extension {

using records::startUsageAnalytics;
namespace {

using Provider = std::shared_ptr<platform::NSItemProvider>;

// The results of the three passes; within a kind the last success counts.
struct PassResults {
    std::optional<QString> image;
    std::optional<QString> link;
    std::optional<QString> text;
};

// One attempt of a pass: loads one provider and calls `next` when it is done, whatever happened.
using Attempt = std::function<void(std::function<void()> next)>;

void runInTurn(std::shared_ptr<std::vector<Attempt>> attempts, size_t index, std::function<void()> done)
{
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
        if (!provider->hasItemConformingToTypeIdentifier(type))
            continue;
        attempts.push_back([provider, line, load, keep](std::function<void()> next) {
            platform::print(line);
            load(*provider, [keep, next](Loaded<T> loaded) {
                if (loaded.value) {
                    keep(*loaded.value, next);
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
    if (!m_extensionContext) {
        done();
        return;
    }
    for (const auto &input : m_extensionContext->inputItems()) {
        const auto *item = dynamic_cast<const platform::NSExtensionItem *>(input.get());
        if (!item) {
            done();
            return;
        }
        for (const Provider &provider : item->attachments) {
            if (provider)
                providers.push_back(provider);
        }
    }

    auto results = std::make_shared<PassResults>();
    auto attempts = std::make_shared<std::vector<Attempt>>();
    using Next = std::function<void()>;
    addPass<QImage>(*attempts, providers, platform::UTType::image, QStringLiteral("Load image"), &loadImage,
                    [results, read = m_readCode](const QImage &image, const Next &next) {
                        // Reading a large picture takes a while: a worker does it, so the window stays live.
                        platform::runOnWorker([read, image] { return read(image); },
                                              [results, next](const std::optional<QString> &code) {
                                                  // An image without a code leaves the earlier result.
                                                  if (code)
                                                      results->image = code;
                                                  next();
                                              });
                    });
    addPass<platform::URL>(*attempts, providers, platform::UTType::url, QStringLiteral("Load url"), &loadURL,
                           [results](const platform::URL &url, const Next &next) {
                               results->link = url.absoluteString();
                               next();
                           });
    addPass<QString>(*attempts, providers, platform::UTType::text, QStringLiteral("Load text"), &loadText,
                     [results](const QString &text, const Next &next) {
                         results->text = text;
                         next();
                     });

    QPointer<ActionLoader> self(this);
    runInTurn(attempts, 0, [self, results, done] {
        if (!self)
            return;
        self->m_qrContent = results->image ? results->image : results->link ? results->link : results->text;
        done();
    });
}

void ActionLoader::presentContent()
{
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
    return true;
}

bool ActionLoader::openURLFromContent(const platform::URL &url)
{
    return openURL(url);
}

void ActionLoader::closeExtension()
{
    if (m_extensionContext)
        m_extensionContext->completeRequest({});
}

void ActionLoader::completeAfterNoContent()
{
    if (m_extensionContext)
        m_extensionContext->completeRequest({});
}

} // namespace extension
