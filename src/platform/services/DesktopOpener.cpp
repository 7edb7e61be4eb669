/*
 * Starts xdg-open for one link or file on a heap-allocated QProcess and reports the outcome once,
 * on the main queue. Three paths can answer: the process finishing, the process failing to start,
 * and the timer at the bound. A shared flag lets only the first of them reach the completion, and
 * the later ones return early. The process deletes itself after finishing or failing to start, and
 * each callback is tied to it as its context.
 */
#include "DesktopOpener.h"

#include "platform/foundation/Console.h"
#include "platform/runtime/MainQueue.h"

#include <QProcess>
#include <QTimer>

#include <memory>

namespace platform {

void openWithDesktop(const QUrl &url, std::function<void(bool opened)> completion)
{
    // A local file is passed as its path and any other URL in its fully encoded form, so xdg-open
    // always receives exactly one argument.
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    // Not owned by anything that ends with a window: an opener still waiting on its program when we quit is left
    // to it rather than killed.
    auto *process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({target});
    // With input from the null device, the opener cannot sit waiting on our standard input.
    process->setStandardInputFile(QProcess::nullDevice());
    // Its own words on why nothing opened reach our console.
    process->setProcessChannelMode(QProcess::ForwardedChannels);

    // The three callbacks share this flag. For example, a browser that exits with 0 after the 5000
    // ms timer has already answered true changes nothing; a failing exit is only printed.
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, completion = std::move(completion)](bool opened) {
        if (*answered)
            return;
        *answered = true;
        if (completion)
            MainQueue::async([completion, opened] { completion(opened); });
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, answer, target](int exitCode, QProcess::ExitStatus status) {
                         // A crash counts as not opened whatever exitCode reads, and the printed
                         // status is then -1.
                         const bool opened = status == QProcess::NormalExit && exitCode == 0;
                         if (!opened)
                             print(QStringLiteral("xdg-open could not open %1 (exit status %2)")
                                       .arg(target)
                                       .arg(status == QProcess::NormalExit ? exitCode : -1));
                         answer(opened);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        // Only a failure to start is answered here. A crash also emits finished, which answers
        // then.
        if (error != QProcess::FailedToStart)
            return;
        print(QStringLiteral("Cannot start xdg-open: %1").arg(process->errorString()));
        answer(false);
        process->deleteLater();
    });
    // The process is this timer's context, so after an early answer has deleted the process, the
    // timer never fires.
    QTimer::singleShot(desktopOpenerBoundMilliseconds, process, [answer] { answer(true); });
    process->start();
}

} // namespace platform
