#include "VellumoApp.h"

#include "platform/Console.h"
#include "platform/Termination.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

namespace app {

VellumoApp::VellumoApp(QObject *parent)
    : QObject(parent)
{
    connect(&m_model, &platform::ApplicationModel::openURL, this, &VellumoApp::receiveURL);
}

VellumoApp::~VellumoApp() = default;

int VellumoApp::run(const QStringList &arguments)
{
    const QStringList request = platform::ApplicationModel::requestFromArguments(arguments.mid(1));
    if (!request.isEmpty() &&
        platform::ApplicationModel::sendToRunningInstance(platform::ApplicationModel::defaultServerName(), request))
        return 0;
    if (!m_model.listen()) {
        // Another instance is starting right now; give it the request once it listens.
        if (!request.isEmpty() &&
            platform::ApplicationModel::sendToRunningInstance(platform::ApplicationModel::defaultServerName(),
                                                              request, 5000))
            return 0;
        platform::print(QStringLiteral("Vellumo is already running"));
        return request.isEmpty() ? 0 : 1;
    }

    platform::quitOnTerminationSignals();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->load(QUrl(QStringLiteral("qrc:/vellumo/Main.qml")));
    if (m_engine->rootObjects().isEmpty()) {
        platform::print(QStringLiteral("Could not load the main window"));
        return 1;
    }
    if (!request.isEmpty())
        m_model.deliver(request);
    return QGuiApplication::exec();
}

void VellumoApp::receiveURL(const platform::URL &url)
{
    // A diagnostic trail of delivered URLs, for checking the hand-over from outside.
    const QString log = qEnvironmentVariable("VELLUMO_URL_LOG");
    if (log.isEmpty())
        return;
    QFile file(log);
    if (file.open(QIODevice::Append))
        file.write(url.absoluteString().toUtf8() + '\n');
}

} // namespace app
