#pragma once

#include "platform/ApplicationModel.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QQmlApplicationEngine;

namespace app {

// The process of the application: one instance per user, one window holding the main screen.
class VellumoApp : public QObject {
    Q_OBJECT
public:
    explicit VellumoApp(QObject *parent = nullptr);
    ~VellumoApp() override;

    // Hands the command line to a running instance, or starts this one; returns the exit code.
    int run(const QStringList &arguments);

private:
    void receiveURL(const platform::URL &url);

    platform::ApplicationModel m_model;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

} // namespace app
