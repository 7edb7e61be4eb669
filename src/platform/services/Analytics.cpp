#include "Analytics.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/foundation/SharedService.h"
#include "platform/runtime/WallClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <mutex>

namespace platform {
namespace {

// Until the program sets its client, signals go nowhere.
class NoClient : public Analytics::Client {
public:
    void initialize(const QString &) override {}
    void send(const Analytics::Signal &) override {}
};

using SharedClient = SharedService<Analytics::Client, NoClient>;

// Keeps the newest whole lines that fit in half the bound, so that the next cut is far off.
void dropOldestLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // From the byte before the part kept: a line break there means the part starts with a whole line.
    file.seek(file.size() - AnalyticsQueueFile::maxQueueBytes / 2 - 1);
    QByteArray kept = file.readAll();
    const qsizetype lineBreak = kept.indexOf('\n');
    kept.remove(0, lineBreak < 0 ? kept.size() : lineBreak + 1);
    file.close();
    QSaveFile shorter(path);
    if (shorter.open(QIODevice::WriteOnly) && shorter.write(kept) == kept.size())
        shorter.commit();
}

} // namespace

void Analytics::initialize(const QString &appID)
{
    SharedClient::get()->initialize(appID);
}

void Analytics::signal(const QString &name, const Parameters &parameters, std::optional<double> floatValue)
{
    SharedClient::get()->send({name, parameters, floatValue});
}

std::shared_ptr<Analytics::Client> Analytics::setClient(std::shared_ptr<Client> client)
{
    return SharedClient::replace(std::move(client));
}

std::vector<QString> AnalyticsRecorder::names() const
{
    std::vector<QString> result;
    for (const auto &s : sent)
        result.push_back(s.name);
    return result;
}

AnalyticsQueueFile::AnalyticsQueueFile(QString path)
    : m_path(std::move(path))
{
}

void AnalyticsQueueFile::initialize(const QString &appID)
{
    m_appID = appID;
}

void AnalyticsQueueFile::send(const Analytics::Signal &signal)
{
    if (m_appID.isEmpty())
        return; // a client that was never initialised sends nothing
    QJsonObject parameters;
    for (const auto &[key, value] : signal.parameters)
        parameters.insert(key, value);
    QJsonObject line{{QStringLiteral("appID"), m_appID},
                     {QStringLiteral("type"), signal.name},
                     {QStringLiteral("receivedAt"), WallClock::now().toUTC().toString(Qt::ISODateWithMs)},
                     {QStringLiteral("payload"), parameters}};
    if (signal.floatValue)
        line.insert(QStringLiteral("floatValue"), *signal.floatValue);
    static std::mutex fileMutex;
    std::lock_guard lock(fileMutex);
    if (!makePrivateFolder(QFileInfo(m_path).absolutePath()))
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::Append) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    file.close();
    if (file.size() > maxQueueBytes)
        dropOldestLines(m_path);
}

} // namespace platform
