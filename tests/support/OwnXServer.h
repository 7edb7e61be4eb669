#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

// An X server of the test's own, which the test can end as a logout ends the session's.
class OwnXServer {
public:
    bool start()
    {
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "800x900x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted() || !m_server.waitForReadyRead(60000))
            return false;
        m_display = ":" + QString::fromLatin1(m_server.readLine().trimmed());
        return m_display.size() > 1;
    }
    QString display() const { return m_display; }
    void end()
    {
        m_server.terminate();
        m_server.waitForFinished(60000);
    }

private:
    QProcess m_server;
    QString m_display;
};

} // namespace testing_support
