#include "app/settings/AcknowledgmentsView.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The library files each project ships, by the start of their names.
const QList<QPair<QString, QString>> projectsByFile = {
    {"libQt6", "Qt"},
    {"libZXing.", "zxing-cpp"},
    {"libzbar.", "ZBar"},
    {"libopencv_", "OpenCV"},
    {"libsqlite3.", "SQLite"},
    {"libpsl.", "libpsl"},
    {"libglib-2.0.", "GLib"},
    {"libxcb.", "libxcb"},
    {"libX11.", "libX11"},
    {"libc.", "GNU C Library"},
    {"libm.", "GNU C Library"},
    {"ld-linux", "GNU C Library"},
    {"libstdc++.", "GCC runtime libraries"},
    {"libgcc_s.", "GCC runtime libraries"},
};

// The libraries the program names as needed, as the dynamic linker reads them.
QStringList linkedLibraries(const QString &program)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), program});
    readelf.waitForFinished(60000);
    static const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])"));
    QStringList libraries;
    for (auto match = needed.globalMatch(QString::fromLocal8Bit(readelf.readAllStandardOutput())); match.hasNext();)
        libraries << match.next().captured(1);
    return libraries;
}

// Every library a program links is acknowledged with its licence, as the licences ask: a library added to the build
// without its line in the sheet fails here.
TEST(Acknowledgments, EveryLibraryTheProgramsLinkIsListedWithItsLicence)
{
    platform::Environment environment;
    app::AcknowledgmentsView view(&environment);
    QMap<QString, QString> licences;
    for (const app::AcknowledgedProject *project : view.projects())
        licences.insert(project->name(), project->licence());

    for (const char *program : {"vellumo", "sendlet", "vellumo-intents"}) {
        SCOPED_TRACE(program);
        const QStringList libraries = linkedLibraries(QStringLiteral(VELLUMO_BIN_DIR "/") + program);
        EXPECT_TRUE(libraries.contains(QStringLiteral("libzbar.so.0"))) << libraries.join(' ').toStdString();
        for (const QString &library : libraries) {
            const auto project = std::find_if(projectsByFile.begin(), projectsByFile.end(),
                                              [&](const auto &entry) { return library.startsWith(entry.first); });
            ASSERT_NE(project, projectsByFile.end()) << "no project known for " << library.toStdString();
            EXPECT_FALSE(licences.value(project->second).isEmpty())
                << project->second.toStdString() << " (" << library.toStdString() << ") is not acknowledged";
        }
    }
}

} // namespace
