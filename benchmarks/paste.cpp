// A long paste in the main window: the time from the paste to the first frame that shows the code's detail sheet,
// and from the share row to the first frame of the share sheet, for a text as long as the programs take in (1 MiB)
// against a short code, the two in turn. The window is the program's own (Main.qml over a store in a temporary
// folder), offscreen with the software renderer, or with OpenGL where QT_QPA_PLATFORM=xcb names a display
// (`xvfb-run -a env QT_QPA_PLATFORM=xcb build/bin/bench_paste`). Counters: the medians, the ratio run by run.
// The budget is the long rows' at start: a history of ten such texts costs well under twice the short one's.
#include "app/VellumoApp.h"
#include "app/main/ContentView.h"
#include "platform/ui/Pasteboard.h"
#include "records/DataModel.h"
#include "screens/detail/QRDetailView.h"
#include "screens/detail/QRDetailViewObject.h"
#include "screens/history/HistoryListView.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using records::DataModel;

constexpr int boundMs = 120'000;

// Runs the event loop until the condition holds, then until the window has drawn a frame after that; the seconds
// that took, or a negative number past the bound.
double secondsToDrawn(QQuickWindow *window, const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    bool met = false;
    bool drawn = false;
    const QMetaObject::Connection frames =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { drawn = drawn || met; });
    while (!drawn && timer.elapsed() < boundMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        if (!met && condition()) {
            met = true;
            window->update();
        }
    }
    QObject::disconnect(frames);
    return drawn ? double(timer.nsecsElapsed()) / 1e9 : -1;
}

// Runs the event loop until the condition holds (within the bound).
bool settle(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return condition();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The program's window over a store of its own, with a pasteboard the benchmark fills.
class PastingWindow {
public:
    PastingWindow()
    {
        qputenv("VELLUMO_APP_GROUP_DIR", QFile::encodeName(m_home.path() + "/group"));
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(name, QFile::encodeName(m_home.path() + '/' + name));
        DataModel::resetShared();
        m_previous = platform::Pasteboard::setGeneral(m_pasteboard);
        m_application = std::make_unique<app::VellumoApp>();
        m_application->launch({});
        m_window = m_application->openWindow();
        if (m_window) {
            m_window->resize(390, 844);
            m_window->show();
        }
    }
    ~PastingWindow()
    {
        m_application.reset();
        DataModel::resetShared();
        platform::Pasteboard::setGeneral(m_previous);
    }

    bool ready() const { return m_window != nullptr; }

    struct Times {
        double sheet = -1;
        double shareSheet = -1;
    };

    // Pastes the text, opens its share sheet, and closes both again.
    Times paste(const QString &text)
    {
        screens::HistoryListView *list = m_application->contentView()->historyList();
        const auto detail = [list] { return list->isPresentedDetailSheet() ? list->detailView() : nullptr; };
        m_pasteboard->setString(text);
        Times times;
        m_application->contentView()->topButtons()->pasteFromClipboard();
        times.sheet = secondsToDrawn(m_window, [&] { return detail() && detail()->viewObject()->url() == text; });
        if (!detail())
            return times;
        detail()->shareAction();
        times.shareSheet = secondsToDrawn(m_window, [&] { return detail()->shareLink()->isPresented(); });
        detail()->shareLink()->setPresented(false);
        list->setIsPresentedDetailSheet(false);
        settle([this] { return closed(QStringLiteral("shareSheet")) && closed(QStringLiteral("historyDetailSheet")); });
        return times;
    }

private:
    bool closed(const QString &sheet) const
    {
        const QObject *found = m_window->findChild<QObject *>(sheet);
        return !found || !found->property("visible").toBool();
    }

    QTemporaryDir m_home;
    std::shared_ptr<platform::MemoryPasteboard> m_pasteboard = std::make_shared<platform::MemoryPasteboard>();
    std::shared_ptr<platform::Pasteboard> m_previous;
    std::unique_ptr<app::VellumoApp> m_application;
    QQuickWindow *m_window = nullptr;
};

// A text of words without line breaks, `length` characters long, its start made unique by the number.
QString text(qsizetype length, int number)
{
    QString made = QStringLiteral("paste %1: ").arg(number);
    const QString words = QStringLiteral("lorem ipsum dolor sit amet consectetur ");
    made.reserve(length + words.size());
    while (made.size() < length)
        made += words;
    made.truncate(length);
    return made;
}

void BM_LongPaste(benchmark::State &state)
{
    PastingWindow window;
    if (!window.ready()) {
        state.SkipWithError("the main window did not load");
        return;
    }
    const qsizetype longest = DataModel::maximumTextLength;
    int number = 0;
    window.paste(text(30, ++number)); // unmeasured: the sheets' components loaded once
    std::vector<double> shortSheet, longSheet, shortShare, longShare, sheetRatios, shareRatios;
    for (auto _ : state) {
        const PastingWindow::Times short_ = window.paste(text(30, ++number));
        const PastingWindow::Times long_ = window.paste(text(longest, ++number));
        if (short_.sheet < 0 || long_.sheet < 0 || short_.shareSheet < 0 || long_.shareSheet < 0) {
            state.SkipWithError("a sheet did not show within the bound");
            return;
        }
        state.SetIterationTime(long_.sheet);
        shortSheet.push_back(short_.sheet);
        longSheet.push_back(long_.sheet);
        shortShare.push_back(short_.shareSheet);
        longShare.push_back(long_.shareSheet);
        sheetRatios.push_back(long_.sheet / short_.sheet);
        shareRatios.push_back(long_.shareSheet / short_.shareSheet);
    }
    state.counters["long_sheet_s"] = median(longSheet);
    state.counters["short_sheet_s"] = median(shortSheet);
    state.counters["sheet_ratio"] = median(sheetRatios);
    state.counters["long_share_s"] = median(longShare);
    state.counters["short_share_s"] = median(shortShare);
    state.counters["share_ratio"] = median(shareRatios);
}

BENCHMARK(BM_LongPaste)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
