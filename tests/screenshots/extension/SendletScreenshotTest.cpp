#include "screenshots/support/Screenshots.h"

#include "common/qr/QRToolkit.h"
#include "records/DataMigrationPlan.h"
#include "records/DataModel.h"

#include "platform/foundation/Identifiers.h"
#include "platform/store/ModelContainer.h"
#include "platform/store/ModelContext.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

using namespace records;

namespace {

// The real sendlet on the virtual display, in light and in dark, writing its window once the sheet or the alert is
// up: sendlet-<name>-light.png and sendlet-<name>-dark.png.
class SendletScreenshot : public ::testing::Test {
protected:
    SendletScreenshot() { QDir().mkpath(sandbox.appGroup()); }

    // `check` asserts on each picture what it must show; the program ends with `exitCode` (1: nothing stored).
    void shoot(const QString &name, const QStringList &arguments, const std::function<void(const QImage &)> &check,
               int exitCode = 0)
    {
        for (const QString& scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            const QString file = screenshots::outputFolder() + QStringLiteral("/sendlet-%1-%2.png").arg(name, scheme);
            QFile::remove(file);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (!screenshots::rendersEffects())
                env.insert("QT_QPA_PLATFORM", "offscreen");
            else
                env.insert("QT_QPA_PLATFORM", QGuiApplication::platformName());
            env.insert("VELLUMO_APP_GROUP_DIR", sandbox.appGroup());
            env.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
            env.insert("XDG_DATA_HOME", sandbox.path() + "/data");
            env.insert("VELLUMO_COLOR_SCHEME", scheme);
            env.insert("VELLUMO_SENDLET_SNAPSHOT", file);
            // Under the sanitizers the program's leak check would report the GL driver, which Qt unloads before the
            // check can name it; the program's own code is leak-checked in the extension's tests.
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0"));
            QProcess process;
            process.setProcessEnvironment(env);
            process.start(QStringLiteral(VELLUMO_BIN_DIR "/sendlet"), arguments);
            ASSERT_TRUE(process.waitForFinished(60000)) << name.toStdString();
            EXPECT_EQ(process.exitCode(), exitCode) << process.readAllStandardError().toStdString();
            const QImage image(file);
            ASSERT_FALSE(image.isNull()) << file.toStdString();
            if (check)
                check(image);
        }
    }

    // The sheet fills the lower part of the window with the code's picture: black modules on white.
    static void sheetWithACode(const QImage &image)
    {
        const QRect sheet(0, image.height() / 4, image.width(), image.height() / 2);
        EXPECT_GE(screenshots::contrastIn(image, sheet), 200);
        // Above it, the window shows through dimmed: flat.
        EXPECT_LT(screenshots::contrastIn(image, QRect(0, 0, image.width(), 4)), 20);
    }

    testing_support::Sandbox sandbox;
};

TEST_F(SendletScreenshot, SharedLink)
{
    shoot("link", {"--url", "https://orvanek.example/visitors/register?desk=3"}, sheetWithACode);
}

TEST_F(SendletScreenshot, TextThatIsAFavourite)
{
    {
        platform::store::ModelContainer store(DataModel::schema(), DataMigrationPlan::plan(),
                                              DataModel::configuration(sandbox.appGroup() + "/Tessaly.sqlite"));
        platform::store::ModelContext context(store);
        context.insert(new Favorite(platform::makeUUIDString(), 1, QString("Guest Wi-Fi"),
                                    "WIFI:S:Orvanek Guest;T:WPA;P:correct horse battery;;"));
        context.save();
    }
    shoot("favorite", {"--text", "WIFI:S:Orvanek Guest;T:WPA;P:correct horse battery;;"}, sheetWithACode);
}

TEST_F(SendletScreenshot, NoContentAlert)
{
    // The alert stands in the middle of the window, its text dark on light or light on dark.
    shoot(
        "no-content", {"--url", "not a link"},
        [](const QImage &image) {
            const QRect middle(image.width() / 4, image.height() * 2 / 5, image.width() / 2, image.height() / 5);
            EXPECT_GE(screenshots::contrastIn(image, middle), 100);
        },
        1);
}

} // namespace
