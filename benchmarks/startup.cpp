// Start-up: the time from starting `vellumo` to its main window's first frame, and its memory (resident set) once
// idle, against a minimal Qt Quick window in the same run, under the software renderer (offscreen) and under OpenGL
// (an X display, Mesa in Xvfb: run as `xvfb-run -a dbus-run-session build/bin/bench_startup`; without DISPLAY the
// OpenGL case is skipped). The two programs alternate, so a drift of the machine's speed hits both.
// STARTUP_PROGRAM and STARTUP_BASELINE_PROGRAM replace the two, to set one build of the application against another.
// BM_LongTexts sets the application against itself: a history of ten 1 MB texts against one of ten short codes.
#include "records/DataMigrationPlan.h"
#include "records/DataModel.h"

#include "platform/foundation/Identifiers.h"
#include "platform/runtime/WallClock.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

namespace fs = std::filesystem;

// How long a started program has to show its first frame, and how long it then runs before its memory is read.
constexpr int firstFrameTimeoutMs = 30'000;
constexpr auto settleTime = std::chrono::milliseconds(2'000);

std::int64_t monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

double residentMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

struct Sample {
    double seconds;
    double megabytes;
};

// One start of `program` with `environment` added: time to the first frame, then memory once settled.
Sample startOnce(const std::string &program, const std::vector<std::string> &environment)
{
    int frame[2];
    if (pipe2(frame, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // The write end goes to the child as descriptor 3, without close-on-exec.
    std::vector<std::string> variables = environment;
    variables.emplace_back("FIRST_FRAME_FD=3");
    variables.emplace_back("QT_QPA_GENERIC_PLUGINS=firstframeprobe");
    variables.emplace_back(std::string("QT_PLUGIN_PATH=") + VELLUMO_STARTUP_PLUGIN_DIR);
    // The rest of ours, where the above names none of them (the first of a name is the one a program reads); a
    // name alone leaves that variable out.
    for (char **e = environ; *e; ++e) {
        const std::string variable = *e;
        const std::string name = variable.substr(0, variable.find('='));
        if (std::none_of(variables.begin(), variables.end(), [&](const std::string &v) {
                return v == name || v.rfind(name + "=", 0) == 0;
            }))
            variables.push_back(variable);
    }
    std::erase_if(variables, [](const std::string &v) { return v.find('=') == std::string::npos; });
    std::vector<char *> envp;
    for (std::string &v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, frame[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string path = program;
    char *argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const std::int64_t started = monotonicNanoseconds();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(frame[1]);
    if (spawned != 0) {
        close(frame[0]);
        throw std::runtime_error("cannot start " + program);
    }

    std::int64_t framed = 0;
    pollfd readable{frame[0], POLLIN, 0};
    const bool reported = poll(&readable, 1, firstFrameTimeoutMs) == 1 &&
                          read(frame[0], &framed, sizeof framed) == ssize_t(sizeof framed);
    close(frame[0]);
    double megabytes = 0;
    if (reported) {
        std::this_thread::sleep_for(settleTime);
        megabytes = residentMegabytes(pid);
    }
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!reported)
        throw std::runtime_error(program + " showed no frame");
    return {double(framed - started) / 1e9, megabytes};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

enum class Renderer { software, opengl };
enum class Store { empty, withCodes };

// The store of the application group, made there if it is not, with what `fill` inserts saved into it.
void writeStore(const fs::path &appGroup, const std::function<void(platform::store::ModelContext &)> &fill)
{
    using namespace records;
    fs::create_directories(appGroup);
    platform::store::ModelContainer container(
        DataModel::schema(), DataMigrationPlan::plan(),
        DataModel::configuration(QString::fromStdString((appGroup / DataModel::storeFileName.toStdString()).string())));
    platform::store::ModelContext context(container);
    fill(context);
    context.save();
}

// What a user who has kept codes for a while starts with: a full history and a few favourites.
void storeCodes(const fs::path &appGroup)
{
    writeStore(appGroup, [](platform::store::ModelContext &context) {
        using namespace records;
        for (int i = 0; i < 3; ++i)
            context.insert(new Favorite(platform::makeUUIDString(), i, QString("Favourite %1").arg(i),
                                        QString("https://example.com/favourite/%1").arg(i)));
        for (int i = 0; i < 20; ++i)
            context.insert(new History(platform::makeUUIDString(), platform::WallClock::now().addSecs(-i),
                                       QString("https://example.com/scan/%1").arg(i)));
    });
}

// Ten history entries of `length` characters each, a text of words without line breaks.
void storeTenTexts(const fs::path &appGroup, qsizetype length)
{
    writeStore(appGroup, [length](platform::store::ModelContext &context) {
        for (int i = 0; i < 10; ++i) {
            QString text = QString("code %1 of the day: ").arg(i);
            const QString words = QStringLiteral("lorem ipsum dolor sit amet consectetur ");
            while (text.size() < length)
                text += words;
            text.truncate(std::max<qsizetype>(length, 1));
            context.insert(
                new records::History(platform::makeUUIDString(), platform::WallClock::now().addSecs(-i), text));
        }
    });
}

// What a started program's environment sets: the renderer, and the application's folders in a home of its own;
// none without the display OpenGL needs.
std::optional<std::vector<std::string>> programEnvironment(Renderer renderer, const fs::path &home)
{
    std::vector<std::string> environment;
    if (renderer == Renderer::software) {
        // Without a display: the offscreen platform would otherwise reach for OpenGL through it.
        environment = {"QT_QPA_PLATFORM=offscreen", "QT_QUICK_BACKEND=software", "DISPLAY"};
    } else {
        if (!std::getenv("DISPLAY"))
            return std::nullopt;
        environment = {"QT_QPA_PLATFORM=xcb", "QSG_RHI_BACKEND=opengl"};
    }
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const std::string folder = std::string(name) == "XDG_RUNTIME_DIR" ? "runtime" : name;
        environment.push_back(std::string(name) + "=" + (home / folder).string());
    }
    // Apart from any instance the user runs: the runtime folder is the home's own, the instance's name the default.
    environment.push_back("VELLUMO_INSTANCE_NAME");
    environment.push_back("VELLUMO_APP_GROUP_DIR=" + (home / "group").string());
    return environment;
}

std::string oursProgram()
{
    const char *override = std::getenv("STARTUP_PROGRAM");
    return override ? override : std::string(VELLUMO_BIN_DIR) + "/vellumo";
}

// A program started in an environment of its own; its counters carry the name.
struct Contender {
    std::string name;
    std::string program;
    std::vector<std::string> environment;
};

// Starts the baseline and then the measured one, in turn, once each per run; the run's time is the measured one's.
// The counters are the medians of the runs, the ratio taken run by run.
void startInTurn(benchmark::State &state, const Contender &baseline, const Contender &measured)
{
    std::vector<double> baselineSeconds, baselineMegabytes, measuredSeconds, measuredMegabytes, ratios;
    try {
        // One unmeasured start of each: files into the page cache, the store made, the shader cache filled.
        startOnce(baseline.program, baseline.environment);
        startOnce(measured.program, measured.environment);
        for (auto _ : state) {
            const Sample b = startOnce(baseline.program, baseline.environment);
            const Sample m = startOnce(measured.program, measured.environment);
            state.SetIterationTime(m.seconds);
            baselineSeconds.push_back(b.seconds);
            baselineMegabytes.push_back(b.megabytes);
            measuredSeconds.push_back(m.seconds);
            measuredMegabytes.push_back(m.megabytes);
            ratios.push_back(m.seconds / b.seconds);
        }
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
        return;
    }
    state.counters[measured.name + "_s"] = median(measuredSeconds);
    state.counters[baseline.name + "_s"] = median(baselineSeconds);
    state.counters["time_ratio"] = median(ratios);
    state.counters[measured.name + "_MB"] = median(measuredMegabytes);
    state.counters[baseline.name + "_MB"] = median(baselineMegabytes);
    state.counters["extra_MB"] = median(measuredMegabytes) - median(baselineMegabytes);
}

void BM_Startup(benchmark::State &state, Renderer renderer, Store store)
{
    // The application's folders in a home of its own, kept across the runs as a user's are: the first run makes the
    // store, the others open it.
    const fs::path home = fs::temp_directory_path() / ("vellumo-startup-" + std::to_string(getpid()));
    const std::optional<std::vector<std::string>> made = programEnvironment(renderer, home);
    if (!made) {
        state.SkipWithError("OpenGL needs an X display (run under xvfb-run)");
        return;
    }
    const std::vector<std::string> &environment = *made;
    if (store == Store::withCodes)
        storeCodes(home / "group");

    const char *minimalOverride = std::getenv("STARTUP_BASELINE_PROGRAM");
    const std::string ours = oursProgram();
    const std::string minimal =
        minimalOverride ? minimalOverride : std::string(VELLUMO_BIN_DIR) + "/startup_minimal_window";
    startInTurn(state, {"minimal", minimal, environment}, {"ours", ours, environment});
    fs::remove_all(home);
}
// A history of ten texts of 1 MB each (the largest Sendlet stores) against ten short codes, the two stores started
// in turn: the rows lay out only the start of each text, so the long ones cost little more.
void BM_LongTexts(benchmark::State &state, Renderer renderer)
{
    const fs::path base = fs::temp_directory_path() / ("vellumo-longtexts-" + std::to_string(getpid()));
    const std::optional<std::vector<std::string>> shortEnvironment = programEnvironment(renderer, base / "short");
    const std::optional<std::vector<std::string>> longEnvironment = programEnvironment(renderer, base / "long");
    if (!shortEnvironment || !longEnvironment) {
        state.SkipWithError("OpenGL needs an X display (run under xvfb-run)");
        return;
    }
    storeTenTexts(base / "short" / "group", 30);
    storeTenTexts(base / "long" / "group", 1'000'000);
    const std::string ours = oursProgram();
    startInTurn(state, {"short", ours, *shortEnvironment}, {"long", ours, *longEnvironment});
    fs::remove_all(base);
}

BENCHMARK_CAPTURE(BM_Startup, software, Renderer::software, Store::empty)
    ->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, opengl, Renderer::opengl, Store::empty)
    ->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, software_with_codes, Renderer::software, Store::withCodes)
    ->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, opengl_with_codes, Renderer::opengl, Store::withCodes)
    ->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongTexts, software, Renderer::software)
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongTexts, opengl, Renderer::opengl)
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
