#pragma once

#include <QDateTime>
#include <QString>

#include <mutex>
#include <optional>

namespace platform {

// Reloading the home-screen widgets' timelines. Here each reload is counted and stamped into a file in the app
// group ("Widgets/reloadAllTimelines", the time of the last reload) that a widget program can watch.
class WidgetCenter {
public:
    static WidgetCenter &shared();
    static QString stampPath(const QString &appGroup);

    void reloadAllTimelines();

    int reloadCount() const;
    std::optional<QDateTime> lastReload() const;
    void resetCount();

private:
    mutable std::mutex m_mutex;
    int m_count = 0;
    std::optional<QDateTime> m_last;
};

} // namespace platform
