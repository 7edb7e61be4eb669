/*
 * Implements the centre over the class's public vectors. request appends accepted records to
 * current and requested, end moves a record from current into ended, and activities filters
 * current by type. Every completion is posted to MainQueue rather than called inline, so callers
 * see the same asynchrony as with the notification centre.
 */
#include "InMemoryActivityCenter.h"

#include "platform/foundation/Identifiers.h"
#include "platform/runtime/MainQueue.h"

#include <algorithm>

namespace platform {

std::vector<ActivityRecord> InMemoryActivityCenter::activities(const QString &attributesType)
{
    std::vector<ActivityRecord> result;
    std::copy_if(current.begin(), current.end(), std::back_inserter(result),
                 [&](const ActivityRecord &record) { return record.attributesType == attributesType; });
    return result;
}

void InMemoryActivityCenter::end(const QString &activityID, const std::optional<ActivityContentData> &finalContent,
                                 ActivityDismissalPolicy policy, EndCompletion completion)
{
    const auto found = std::find_if(current.begin(), current.end(),
                                    [&](const ActivityRecord &record) { return record.id == activityID; });
    if (found != current.end()) {
        ended.push_back({*found, finalContent, policy});
        current.erase(found);
    }
    // Ending an unknown or already-ended id still completes, and nothing is added to ended.
    if (completion)
        MainQueue::async(std::move(completion));
}

void InMemoryActivityCenter::request(const QString &attributesType, const QJsonObject &attributes,
                                     const ActivityContentData &content, std::optional<ActivityPushType> pushType,
                                     RequestCompletion completion)
{
    RequestResult result = ActivityError{};
    // The checks win in this order: a scripted failure, then disabled, then a push type. For
    // example, failure set together with enabled false yields the failure's description.
    if (failure) {
        result = ActivityError{*failure};
    } else if (!enabled) {
        result = ActivityError{QStringLiteral("Live Activities are not available.")};
    } else if (pushType) {
        result = ActivityError{QStringLiteral("Push updates are not available for activities.")};
    } else {
        // Only accepted requests get a fresh UUID and reach current and requested. Refused ones
        // leave no trace except the error passed to the completion.
        ActivityRecord record{makeUUIDString(), attributesType, attributes, content};
        current.push_back(record);
        requested.push_back(record);
        result = record;
    }
    if (completion)
        MainQueue::async([completion = std::move(completion), result = std::move(result)] { completion(result); });
}

} // namespace platform
