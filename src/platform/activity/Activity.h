/*
 * Typed wrappers over ActivityCenter's records of one activity type. ActivityContent holds a typed
 * state with its stale date and relevance score and turns into ActivityContentData. Activity
 * decodes records into typed values, asks the center for new activities, and ends them by id.
 * Values go to the center through encode() and come back through decode(), and records that fail
 * to decode are left out.
 */
#pragma once

#include "ActivityCenter.h"

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

template <typename State>
struct ActivityContent {
    State state;
    std::optional<QDateTime> staleDate;
    // This is 0 when no score is given.
    double relevanceScore = 0;

    // Only the state is encoded; the stale date and the score pass through unchanged.
    ActivityContentData encoded() const { return {state.encode(), staleDate, relevanceScore}; }
};

// A typed view of the activities of one attributes type. Attributes provides activityType(), encode() and
// decode(QJsonObject) -> optional, and so does its ContentState.
template <typename Attributes>
class Activity {
public:
    using ContentState = typename Attributes::ContentState;
    using RequestCompletion = std::function<void(std::variant<Activity, ActivityError>)>;

    // Records whose attributes or state do not decode are not activities of this type.
    static std::vector<Activity> activities()
    {
        std::vector<Activity> result;
        // The center is asked only for records of this attributes type.
        for (const ActivityRecord &record : ActivityCenter::shared().activities(Attributes::activityType())) {
            auto attributes = Attributes::decode(record.attributes);
            auto state = ContentState::decode(record.content.state);
            // A record whose attributes or state fails to decode is dropped, so three records with
            // one bad state give two activities.
            if (!attributes || !state)
                continue;
            result.push_back(Activity(record.id, std::move(*attributes),
                                      {std::move(*state), record.content.staleDate, record.content.relevanceScore}));
        }
        return result;
    }

    static void request(const Attributes &attributes, const ActivityContent<ContentState> &content,
                        std::optional<ActivityPushType> pushType, RequestCompletion completion)
    {
        // The attributes and content are captured by value, so the Activity that is handed back
        // carries what was requested, and only its id comes from the center's result.
        ActivityCenter::shared().request(
            Attributes::activityType(), attributes.encode(), content.encoded(), pushType,
            [attributes, content, completion = std::move(completion)](ActivityCenter::RequestResult result) {
                // Without a completion the request is still made, and its result is dropped.
                if (!completion)
                    return;
                if (auto *error = std::get_if<ActivityError>(&result))
                    completion(*error);
                else
                    completion(Activity(std::get<ActivityRecord>(result).id, attributes, content));
            });
    }

    QString id() const { return m_id; }
    const Attributes &attributes() const { return m_attributes; }
    const ActivityContent<ContentState> &content() const { return m_content; }

    void end(const std::optional<ActivityContent<ContentState>> &finalContent, ActivityDismissalPolicy policy,
             ActivityCenter::EndCompletion completion) const
    {
        std::optional<ActivityContentData> data;
        // With no final content, the center is given no data rather than an empty state.
        if (finalContent)
            data = finalContent->encoded();
        ActivityCenter::shared().end(m_id, data, policy, std::move(completion));
    }

private:
    // This is private, so an Activity comes only from activities() or request(), each with an id
    // that the center returned.
    Activity(QString id, Attributes attributes, ActivityContent<ContentState> content)
        : m_id(std::move(id)), m_attributes(std::move(attributes)), m_content(std::move(content))
    {
    }

    QString m_id;
    Attributes m_attributes;
    ActivityContent<ContentState> m_content;
};

} // namespace platform
