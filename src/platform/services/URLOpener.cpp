#include "URLOpener.h"

#include "platform/foundation/SharedService.h"
#include "platform/services/DesktopOpener.h"

#include "platform/runtime/ApplicationModel.h"
#include "platform/runtime/MainQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <mutex>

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
} // namespace

URLOpener &URLOpener::shared()
{
    return *SharedURLOpener::get();
}

std::shared_ptr<URLOpener> URLOpener::setShared(std::shared_ptr<URLOpener> opener)
{
    return SharedURLOpener::replace(std::move(opener));
}

void DesktopURLOpener::open(const URL &url, Completion completion)
{
    bool accepted = false;
    if (url.scheme().compare(QLatin1String("vellumo"), Qt::CaseInsensitive) == 0) {
        const QStringList request{url.absoluteString()};
        accepted = ApplicationModel::sendToRunningInstance(ApplicationModel::defaultServerName(), request) ||
                   QProcess::startDetached(applicationProgram(), request);
    } else {
        // That the desktop's opener started says nothing yet: it may find no program for the link.
        openWithDesktop(url.toQUrl(), std::move(completion));
        return;
    }
    if (completion)
        MainQueue::async([completion = std::move(completion), accepted] { completion(accepted); });
}

void URLOpenerRecorder::open(const URL &url, Completion completion)
{
    opened.push_back(url);
    if (completion)
        MainQueue::async([completion = std::move(completion), accepted = answer] { completion(accepted); });
}

} // namespace platform
