#include "app/intents/AppShortcuts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/intents/IntentsCommandLine.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

// The shortcuts runtime's way into the application: lists, runs and answers for its intents and entities.
int main(int argc, char *argv[])
{
    // The intents act for the application, so they share its standard defaults.
    platform::UserDefaults::setProgramName(QStringLiteral("vellumo"));
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vellumo-intents"));

    platform::AppIntentsRuntime runtime;
    app::registerAppIntents(runtime);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return platform::IntentsCommandLine(runtime, platform::Bundle::main().displayName(), QStringLiteral("vellumo-intents"))
        .run(QCoreApplication::arguments().mid(1), out, err);
}
