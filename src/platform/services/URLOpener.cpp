#include "URLOpener.h"

#include "platform/foundation/SharedService.h"
#include "platform/services/DesktopOpener.h"

#include "platform/runtime/ApplicationModel.h"
#include "platform/runtime/MainQueue.h"
#include "platform/runtime/Worker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <mutex>
#include <optional>

namespace platform {

using SharedURLOpener = SharedService<URLOpener, DesktopURLOpener>;

namespace {
// The application sits beside whichever of our programs is running; else it is looked up on PATH.
QString applicationProgram()
{
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/vellumo");
        if (QFileInfo::exists(beside))
            return beside;
    }
    return QStringLiteral("vellumo");
}

bool isApplicationURL(const URL &url)
{
    return url.scheme().compare(QLatin1String("vellumo"), Qt::CaseInsensitive) == 0;
}

// Carried out only when the application says it took the URL, as when it is started with it.
bool openApplicationURL(const URL &url)
{
    return ApplicationModel::openInInstance(ApplicationModel::defaultServerName(), applicationProgram(),
                                            {url.absoluteString()});
}
} // namespace

URLOpener &URLOpener::shared()
{
    return *SharedURLOpener::get();
}

std::shared_ptr<URLOpener> URLOpener::setShared(std::shared_ptr<URLOpener> opener)
{
    return SharedURLOpener::replace(std::move(opener));
}

bool URLOpener::openAndWait(const URL &url)
{
    auto answer = std::make_shared<std::optional<bool>>();
    open(url, [answer](bool accepted) { *answer = accepted; });
    const QDeadlineTimer deadline(60000);
    while (!answer->has_value() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return answer->value_or(false);
}

void DesktopURLOpener::open(const URL &url, Completion completion)
{
    if (isApplicationURL(url)) {
        // The hand-over waits for the application's answer, away from the caller's window.
        runOnWorker([url] { return openApplicationURL(url); },
                    [completion = std::move(completion)](bool accepted) {
                        if (completion)
                            completion(accepted);
                    });
        return;
    }
    // That the desktop's opener started says nothing yet: it may find no program for the link.
    openWithDesktop(url.toQUrl(), std::move(completion));
}

bool DesktopURLOpener::openAndWait(const URL &url)
{
    return isApplicationURL(url) ? openApplicationURL(url) : URLOpener::openAndWait(url);
}

bool URLOpenerRecorder::openAndWait(const URL &url)
{
    opened.push_back(url);
    return answer;
}

void URLOpenerRecorder::open(const URL &url, Completion completion)
{
    opened.push_back(url);
    if (completion)
        MainQueue::async([completion = std::move(completion), accepted = answer] { completion(accepted); });
}

} // namespace platform
