#include "ProgramEnd.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

struct Entry {
    QPointer<QObject> receiver;
    ProgramEnd::Stage stage;
    std::function<void()> work;
};

std::vector<Entry> &entries()
{
    static std::vector<Entry> list;
    return list;
}

// Read by store writers on any thread: 0 until the end begins.
std::atomic<Clock::rep> deadline{0};

} // namespace

void ProgramEnd::add(QObject *receiver, Stage stage, std::function<void()> work)
{
    static bool connected = false;
    if (!connected && QCoreApplication::instance()) {
        connected = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, QCoreApplication::instance(),
                         &ProgramEnd::run);
    }
    auto &list = entries();
    if (!hasBegun()) // while the end runs, its entries keep their places
        std::erase_if(list, [](const Entry &entry) { return !entry.receiver; });
    list.push_back({receiver, stage, std::move(work)});
}

void ProgramEnd::run()
{
    if (hasBegun())
        return;
    deadline = (Clock::now() + std::chrono::milliseconds(boundMilliseconds)).time_since_epoch().count();
    for (const Stage stage : {Stage::waitingWork, Stage::saves}) {
        // Work may add work (a save that a waiting add left behind); each entry runs once.
        for (size_t i = 0; i < entries().size(); ++i) {
            Entry entry = entries()[i];
            if (entry.stage == stage && entry.receiver && entry.work)
                entry.work();
        }
    }
    entries().clear();
}

bool ProgramEnd::hasBegun()
{
    return deadline.load() != 0;
}

int ProgramEnd::remainingMilliseconds()
{
    const Clock::rep end = deadline.load();
    if (end == 0)
        return boundMilliseconds;
    const auto left = Clock::time_point(Clock::duration(end)) - Clock::now();
    return int(std::clamp<qint64>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count(), 0,
                                  boundMilliseconds));
}

} // namespace platform
