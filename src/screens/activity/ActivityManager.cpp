/*
 * Starts the Live Activity for a code in three steps chained through callbacks. First endMatching
 * ends the existing activities with the same id, one at a time. Next writeImage stores the code's
 * PNG in the app-group container. Only then is a new activity requested. The callbacks keep the
 * shared vector of activities alive while each asynchronous end completes. registerPresenter tells
 * the desktop how to show an activity from its stored state.
 */
#include "ActivityManager.h"

#include "QRActivityAttributes.h"
#include "common/qr/QRToolkit.h"
#include "platform/foundation/AppGroup.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/activity/Activity.h"
#include "platform/activity/ActivityPresentation.h"

#include <QBuffer>

#include <memory>
#include <vector>

namespace screens {
namespace {

using QRActivity = platform::Activity<QRActivityAttributes>;

// The desktop shows the code drawn afresh from its text, so a stale image file can never show another code.
void registerPresenter()
{
    // The static lambda makes registration run once, even though every startLiveActivity call
    // reaches this point. The bool exists only to hold that one-time initialisation.
    static const bool registered = [] {
        platform::registerActivityPresenter(QRActivityAttributes::activityType(), [](const platform::ActivityRecord &record) {
            platform::ActivityPresentation presentation;
            const auto state = QRActivityAttributes::ContentState::decode(record.content.state);
            if (!state)
                return presentation;
            // With a title, the summary is the title and the body is the URL. Without one, the URL
            // becomes the summary and the body stays empty.
            presentation.summary = state->title.value_or(state->url);
            if (state->title)
                presentation.body = state->url;
            if (auto image = WendricCommon::QRToolkit::generateFrom(state->url, ActivityManager::imageSize))
                presentation.image = *image;
            return presentation;
        });
        return true;
    }();
    Q_UNUSED(registered);
}

// Ends the matching activities one after another, each end finished before the next is looked at.
void endMatching(std::shared_ptr<std::vector<QRActivity>> activities, size_t index, QString id,
                 std::function<void()> then)
{
    // Activities showing other ids are skipped. When none remain, then is called directly, so with
    // no match it runs synchronously inside startLiveActivity.
    while (index < activities->size() && (*activities)[index].content().state.id != id)
        ++index;
    if (index == activities->size()) {
        then();
        return;
    }
    (*activities)[index].end(std::nullopt, platform::ActivityDismissalPolicy::Immediate,
                             [activities, index, id, then = std::move(then)]() mutable {
                                 // Resumes one past the activity just ended, so each match is
                                 // ended once and the scan moves forward.
                                 endMatching(activities, index + 1, id, std::move(then));
                             });
}

void writeImage(const QString &url)
{
    const auto image = WendricCommon::QRToolkit::generateFrom(url, ActivityManager::imageSize);
    const auto container = platform::appGroupContainer();
    // The container is checked before the image, so a missing container is reported even when no
    // image was made. A failed generation or PNG encoding writes nothing and leaves the earlier
    // file as it was.
    if (!container)
        platform::fatalError(QStringLiteral("Shared file container could not be created."));
    if (!image || image->isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image->save(&buffer, "PNG"))
        return;
    // Whole or not at all, so a reader never meets half an image; a failed write is dropped.
    platform::writePrivateFile(*container + QLatin1Char('/') + QString::fromLatin1(ActivityManager::imageFileName), png);
}

} // namespace

void ActivityManager::startLiveActivity(const QString &id, const std::optional<QString> &title, const QString &url,
                                        std::function<void()> completion)
{
    registerPresenter();
    auto activities = std::make_shared<std::vector<QRActivity>>(QRActivity::activities());
    endMatching(activities, 0, id, [id, title, url, completion = std::move(completion)] {
        writeImage(url);
        const platform::ActivityContent<QRActivityAttributes::ContentState> content{{id, title, url}, std::nullopt, 0};
        QRActivity::request(QRActivityAttributes{}, content, std::nullopt,
                            [completion](std::variant<QRActivity, platform::ActivityError> result) {
                                // A refused request is only printed. The completion runs either
                                // way, whether or not an activity started.
                                if (auto *error = std::get_if<platform::ActivityError>(&result))
                                    platform::print(error->description);
                                if (completion)
                                    completion();
                            });
    });
}

} // namespace screens
