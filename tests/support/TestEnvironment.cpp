#include "TestEnvironment.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/UserDefaults.h"

namespace testing_support {

ScopedEnv::ScopedEnv(const char *name, const QString &value)
    : m_name(name)
{
    if (qEnvironmentVariableIsSet(name))
        m_old = qgetenv(name);
    qputenv(name, value.toUtf8());
}

ScopedEnv::~ScopedEnv()
{
    if (m_old)
        qputenv(m_name.constData(), *m_old);
    else
        qunsetenv(m_name.constData());
}

Sandbox::Sandbox()
    : m_lines(std::make_shared<QStringList>())
{
    m_group = std::make_unique<ScopedEnv>("VELLUMO_APP_GROUP_DIR", appGroup());
    m_config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", path() + QStringLiteral("/config"));
    m_data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", path() + QStringLiteral("/data"));
    platform::UserDefaults::resetStandard(path() + QStringLiteral("/config/vellumo/standard.plist"));
    auto lines = m_lines;
    platform::setConsoleSink([lines](const QString &line) { lines->append(line); });
    m_clock = platform::ManualClock::install();
}

Sandbox::~Sandbox()
{
    m_clock->uninstall();
    platform::setConsoleSink({});
    platform::UserDefaults::resetStandard();
}

} // namespace testing_support
