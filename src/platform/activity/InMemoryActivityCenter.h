#pragma once

#include "ActivityCenter.h"

#include <optional>
#include <vector>

namespace platform {

// Keeps activities in memory and answers on the main queue (tests).
class InMemoryActivityCenter : public ActivityCenter {
public:
    struct Ended {
        ActivityRecord record;
        std::optional<ActivityContentData> finalContent;
        ActivityDismissalPolicy policy;
    };

    bool areActivitiesEnabled() override { return enabled; }
    std::vector<ActivityRecord> activities(const QString &attributesType) override;
    void end(const QString &activityID, const std::optional<ActivityContentData> &finalContent,
             ActivityDismissalPolicy policy, EndCompletion completion) override;
    void request(const QString &attributesType, const QJsonObject &attributes, const ActivityContentData &content,
                 std::optional<ActivityPushType> pushType, RequestCompletion completion) override;

    std::vector<ActivityRecord> current;   // every type, oldest request first
    std::vector<Ended> ended;
    std::vector<ActivityRecord> requested; // every accepted request, also ended ones
    // When set, every request fails with this description.
    std::optional<QString> failure;
    // When false, the centre says up front that it shows no activities, and every request fails.
    bool enabled = true;
};

} // namespace platform
