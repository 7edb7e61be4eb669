#include "GuiStart.h"

#include "platform/foundation/Console.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
QString programName;
QtMessageHandler qtHandler = nullptr;

QString variable(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    return QString::fromLatin1(name) + (value.isEmpty() ? QStringLiteral(" unset") : QLatin1Char('=') + value);
}

QString displays()
{
    return variable("DISPLAY") + QStringLiteral(", ") + variable("WAYLAND_DISPLAY");
}

// Qt's own fatal message for a display it cannot reach is followed by an abort: the program ends with 1 instead.
void endOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (qtHandler)
            qtHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    print(QStringLiteral("%1: cannot open the display (%2)").arg(programName, displays()));
    std::fflush(stderr);
    std::_Exit(1);
}

// The platform Qt is to use: the command line's -platform, else QT_QPA_PLATFORM; empty for Qt's default.
QString qtPlatform(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

bool needsDisplay(const QString &platforms)
{
    if (platforms.isEmpty())
        return true;
    // A list of choices ("wayland;xcb") needs a display when every choice does.
    for (const QString &choice : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!choice.startsWith(QLatin1String("xcb")) && !choice.startsWith(QLatin1String("wayland")))
            return false;
    }
    return true;
}
} // namespace

std::unique_ptr<QGuiApplication> startGui(int &argc, char **argv, const QString &program)
{
    if (needsDisplay(qtPlatform(argc, argv)) && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        print(QStringLiteral("%1: no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set (start it "
                             "in a graphical session; QT_QPA_PLATFORM=offscreen runs it without a window)")
                  .arg(program));
        return nullptr;
    }
    programName = program;
    qtHandler = qInstallMessageHandler(endOnFatal);
    // Widgets, for the file dialog where the desktop offers none of its own.
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(qtHandler);
    return application;
}

} // namespace platform
