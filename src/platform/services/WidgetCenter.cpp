/*
 * Keeps a process-wide reload counter and last-reload time under one mutex. When an app-group
 * container exists, each reload also writes its time as one ISO 8601 line into a stamp file there.
 */
#include "WidgetCenter.h"

#include "platform/foundation/AppGroup.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/runtime/WallClock.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

WidgetCenter &WidgetCenter::shared()
{
    static WidgetCenter center;
    return center;
}

QString WidgetCenter::stampPath(const QString &appGroup)
{
    return QDir(appGroup).filePath(QStringLiteral("Widgets/reloadAllTimelines"));
}

void WidgetCenter::reloadAllTimelines()
{
    // Taken once, so the counted time and the stamped time are the same.
    const QDateTime now = WallClock::now();
    {
        std::lock_guard lock(m_mutex);
        ++m_count;
        m_last = now;
    }
    // No app group: nothing to stamp, the reload is still counted.
    const std::optional<QString> group = appGroupContainer();
    if (!group)
        return;
    const QString path = stampPath(*group);
    // A folder or file that cannot be written is not reported; the count and the time are already
    // updated.
    if (makePrivateFolder(QFileInfo(path).absolutePath()))
        writePrivateFile(path, iso8601Stamp(now).toUtf8() + '\n');
}

int WidgetCenter::reloadCount() const
{
    std::lock_guard lock(m_mutex);
    return m_count;
}

std::optional<QDateTime> WidgetCenter::lastReload() const
{
    std::lock_guard lock(m_mutex);
    return m_last;
}

void WidgetCenter::resetCount()
{
    std::lock_guard lock(m_mutex);
    m_count = 0;
    // The last time is cleared together with the count, so lastReload is empty until the next
    // reload.
    m_last.reset();
}

} // namespace platform
