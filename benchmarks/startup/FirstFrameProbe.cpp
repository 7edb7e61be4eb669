// Loaded by Qt into a program under measurement: writes the monotonic clock, in nanoseconds, to the file descriptor
// named by FIRST_FRAME_FD once the first Qt Quick window has put its first frame on screen.
#include <QCoreApplication>
#include <QGenericPlugin>
#include <QQuickWindow>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <unistd.h>

namespace {

class FirstFrameProbe : public QObject {
public:
    explicit FirstFrameProbe(int fd)
        : m_fd(fd)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !m_watching) {
            if (auto *window = qobject_cast<QQuickWindow *>(watched)) {
                m_watching = true;
                // The threaded render loop swaps on its own thread: report from there, before anything queues.
                connect(window, &QQuickWindow::frameSwapped, this, [this] { report(); }, Qt::DirectConnection);
            }
        }
        return false;
    }

private:
    void report()
    {
        if (m_reported.exchange(true))
            return;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::int64_t nanoseconds = std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
        [[maybe_unused]] const ssize_t written = ::write(m_fd, &nanoseconds, sizeof nanoseconds);
        ::close(m_fd);
    }

    int m_fd;
    bool m_watching = false;
    std::atomic<bool> m_reported{false};
};

class FirstFrameProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "FirstFrameProbe.json")
public:
    QObject *create(const QString &key, const QString &) override
    {
        bool ok = false;
        const int fd = qEnvironmentVariableIntValue("FIRST_FRAME_FD", &ok);
        if (key != QLatin1String("firstframeprobe") || !ok)
            return nullptr;
        return new FirstFrameProbe(fd);
    }
};

} // namespace

#include "FirstFrameProbe.moc"
