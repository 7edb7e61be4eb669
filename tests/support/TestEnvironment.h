#pragma once

#include "platform/runtime/ManualClock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace testing_support {

// Sets an environment variable for the life of the object and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QString &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    QByteArray m_name;
    std::optional<QByteArray> m_old;
};

// A private home for one test: app-group container, config and data folders in a temporary folder, the standard
// defaults pointed there, console lines captured, and the manual clock installed.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();

    QString path() const { return m_dir.path(); }
    QString appGroup() const { return m_dir.path() + QStringLiteral("/group"); }
    QStringList consoleLines() const { return *m_lines; }
    platform::ManualClock &clock() { return *m_clock; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScopedEnv> m_group;
    std::unique_ptr<ScopedEnv> m_config;
    std::unique_ptr<ScopedEnv> m_data;
    std::shared_ptr<QStringList> m_lines;
    std::shared_ptr<platform::ManualClock> m_clock;
};

} // namespace testing_support
