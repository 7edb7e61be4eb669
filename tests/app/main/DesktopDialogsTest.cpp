#include "app/main/MainScreenFixture.h"

#include "common/qr/QRToolkit.h"
#include "support/QtLeaksIgnored.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QProcess>
#include <QQuickItem>

using namespace records;

namespace {

using main_screen::MainScreen;
using main_screen::MainScreenTest;

// The desktop's own dialogs (GTK's, as on GNOME, Xfce, MATE or Cinnamon, given to the "gtk." run) over the main
// screen, driven by the X server's own keys as a person types.
class DesktopDialogs : public MainScreenTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("QT_QPA_PLATFORMTHEME") != QLatin1String("gtk3"))
            GTEST_SKIP() << "the desktop's dialogs run with the GTK platform theme only";
        QDir().mkpath(home + QStringLiteral("/Documents"));
    }

    // Runs xdotool while the window's event loop goes on (the dialogs live in this process); its output.
    static QString xdotool(const QStringList &arguments)
    {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), arguments);
        MainScreen::waitFor([&tool] { return tool.state() == QProcess::NotRunning; }, 60000);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    // The shown windows of that title (a regular expression), newest last.
    static QStringList windowsNamed(const QString &title)
    {
        const QString found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                       title});
        return found.isEmpty() ? QStringList() : found.split(QLatin1Char('\n'));
    }
    // The dialog's window of that title, once shown; it is given the keyboard as a window manager would.
    static QString focusDialog(const QString &title)
    {
        QStringList shown;
        MainScreen::waitFor([&] { return !(shown = windowsNamed(QLatin1Char('^') + title + QLatin1Char('$'))).isEmpty(); });
        if (shown.isEmpty())
            return {};
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), shown.last()});
        return shown.last();
    }
    static void type(const QString &text)
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }
    static void key(const QString &name) { xdotool({QStringLiteral("key"), name}); }
    static bool fileDialogOpen() { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()) != nullptr; }

    const QString home = sandbox.path() + QStringLiteral("/home");
    testing_support::ScopedEnv homeVariable{"HOME", home};
};

// The photo is picked by typing its path and Return; its code is read and opened.
TEST_F(DesktopDialogs, APhotoIsPickedByItsTypedPath)
{
    const std::optional<QImage> code = WendricCommon::QRToolkit::generateFrom(QStringLiteral("picked by GTK"), 400);
    const QString picture = home + QStringLiteral("/code.png");
    ASSERT_TRUE(code && code->save(picture));
    open();

    testing_support::QtLeaksIgnored gtkDialog;
    screen->click(item(QStringLiteral("photoButton")));
    ASSERT_FALSE(focusDialog(QStringLiteral("Scan from photo library")).isEmpty());
    type(picture);
    key(QStringLiteral("Return"));
    app::ContentView &content = screen->content();
    ASSERT_TRUE(MainScreen::waitFor([&] { return content.historyList()->isPresentedDetailSheet(); }));
    EXPECT_EQ(content.historyList()->selectedHistory()->url(), QStringLiteral("picked by GTK"));
    EXPECT_FALSE(fileDialogOpen());
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

} // namespace
