#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The usage-analytics client: configured once with the application identifier, then sent named signals.
// Signals are appended to a local queue file in the program's data folder; nothing leaves the machine.
class Analytics {
public:
    using Parameters = std::map<QString, QString>;

    struct Signal {
        QString name;
        Parameters parameters;
        std::optional<double> floatValue;
        bool operator==(const Signal &) const = default;
    };

    class Client {
    public:
        virtual ~Client() = default;
        virtual void initialize(const QString &appID) = 0;
        virtual void send(const Signal &signal) = 0;
    };

    static void initialize(const QString &appID);
    static void signal(const QString &name, const Parameters &parameters = {},
                       std::optional<double> floatValue = std::nullopt);

    static std::shared_ptr<Client> setClient(std::shared_ptr<Client> client);
};

// Keeps every signal in memory (tests).
class AnalyticsRecorder : public Analytics::Client {
public:
    void initialize(const QString &appID) override { appIDs.push_back(appID); }
    void send(const Analytics::Signal &signal) override { sent.push_back(signal); }
    std::vector<QString> names() const;

    std::vector<QString> appIDs;
    std::vector<Analytics::Signal> sent;
};

// Appends one JSON line per signal to the queue file. Nothing sends the queue on, so it is bounded: past the bound the
// oldest lines go, down to half of it.
class AnalyticsQueueFile : public Analytics::Client {
public:
    static constexpr qint64 maxQueueBytes = 1024 * 1024;

    explicit AnalyticsQueueFile(QString path);
    void initialize(const QString &appID) override;
    void send(const Analytics::Signal &signal) override;
    QString path() const { return m_path; }

private:
    QString m_path;
    QString m_appID;
};

} // namespace platform
