#pragma once

#include "ActivityCenter.h"
#include "ActivityListFile.h"

#include <QDBusConnection>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Activities as persistent desktop notifications (org.freedesktop.Notifications): a request shows one with the
// activity's presentation and image, ending closes it, and a notification the user closes ends its activity.
// The list of activities is kept in the app group, so a later run of the program still finds and ends them.
class NotificationActivityCenter : public ActivityCenter {
public:
    static constexpr const char *listFileName = "LiveActivities.json";

    explicit NotificationActivityCenter(const QDBusConnection &connection = QDBusConnection::sessionBus(),
                                        std::optional<QString> listPath = defaultListPath());
    ~NotificationActivityCenter() override;

    // The list file in the app-group container; empty when there is no container.
    static std::optional<QString> defaultListPath();

    // A notification service runs on the bus, or the bus can start one.
    bool areActivitiesEnabled() override;
    std::vector<ActivityRecord> activities(const QString &attributesType) override;
    void end(const QString &activityID, const std::optional<ActivityContentData> &finalContent,
             ActivityDismissalPolicy policy, EndCompletion completion) override;
    void request(const QString &attributesType, const QJsonObject &attributes, const ActivityContentData &content,
                 std::optional<ActivityPushType> pushType, RequestCompletion completion) override;

private:
    QDBusConnection connection() const;
    // The unique name of the service now showing notifications; empty when none runs.
    QString serverOwner() const;
    // The entries whose notifications can still be on screen; those of a service that went away are dropped.
    std::vector<ActivityListFile::Entry> liveEntries();

    // Looked up by name at each use: a connection object must not outlive the application's D-Bus machinery.
    QString m_connectionName;
    std::shared_ptr<ActivityListFile> m_list;
    QPointer<QObject> m_listener;

    // Requested, the service's answer still to come. They count as activities already, as a request does on the
    // platform, so that a second start of the same code finds and ends the first.
    struct PendingRequest {
        ActivityRecord record;
        bool ended = false;
    };
    std::shared_ptr<std::vector<PendingRequest>> m_pending = std::make_shared<std::vector<PendingRequest>>();
};

} // namespace platform
