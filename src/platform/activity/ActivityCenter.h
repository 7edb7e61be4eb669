#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace platform {

// What an activity shows at one moment: its encoded content state, when it goes stale, how it ranks.
struct ActivityContentData {
    QJsonObject state;
    std::optional<QDateTime> staleDate;
    double relevanceScore = 0;
};

// One running activity as the system keeps it.
struct ActivityRecord {
    QString id;
    QString attributesType;
    QJsonObject attributes;
    ActivityContentData content;
};

// A request the system refused; the description is what the caller prints.
struct ActivityError {
    QString description;
};

enum class ActivityDismissalPolicy { Default, Immediate };

// Only local activities exist here: nothing can update one from a server.
enum class ActivityPushType { Token };

// The system side of activities: it keeps them, shows them and ends them. Completions run on the main queue.
class ActivityCenter {
public:
    using EndCompletion = std::function<void()>;
    using RequestResult = std::variant<ActivityRecord, ActivityError>;
    using RequestCompletion = std::function<void(RequestResult)>;

    virtual ~ActivityCenter() = default;

    // Whether a request can be shown at all, as far as the system knows before trying (ActivityKit's
    // areActivitiesEnabled). A request may still fail when this holds.
    virtual bool areActivitiesEnabled() { return true; }
    // The current activities of one attributes type, oldest request first.
    virtual std::vector<ActivityRecord> activities(const QString &attributesType) = 0;
    // The desktop keeps no ended activity on screen, so every policy removes it at once.
    virtual void end(const QString &activityID, const std::optional<ActivityContentData> &finalContent,
                     ActivityDismissalPolicy policy, EndCompletion completion) = 0;
    virtual void request(const QString &attributesType, const QJsonObject &attributes,
                         const ActivityContentData &content, std::optional<ActivityPushType> pushType,
                         RequestCompletion completion) = 0;

    // The process's centre: desktop notifications unless a test installs another.
    static ActivityCenter &shared();
    static std::shared_ptr<ActivityCenter> setShared(std::shared_ptr<ActivityCenter> center);
};

} // namespace platform
