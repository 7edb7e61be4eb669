/*
 * Tests PolkitAuthenticator against fake polkit and fprintd services on a private D-Bus, served
 * from a thread of their own so the authenticator's blocking calls get answers. A shared Script
 * tells the fake authority whether the action is installed and whether an interactive check is
 * granted or dismissed, and it records every CheckAuthorization question. Availability is a
 * non-interactive probe and evaluate is an interactive check whose reply goes through the sandbox
 * clock. The presence of a fingerprint device decides the reported biometry type.
 */
#include "platform/auth/PolkitAuthenticator.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <unistd.h>

using platform::LABiometryType;
using platform::LAError;
using platform::LAPolicy;
using platform::PolkitAuthenticator;

namespace {

using Details = QMap<QString, QString>;

// What the fake authority was asked, and how it answers.
struct Script {
    // Guards the questions list, which the services thread appends to while the test thread reads
    // it.
    std::mutex mutex;
    // When false, every question gets the polkit Failed error naming the action as not registered.
    bool actionInstalled = true;
    bool authorize = false;
    // Marks interactive answers as dismissed by the user.
    bool dismissed = false;
    // The fields of one CheckAuthorization call: subject kind, pid and start time from the
    // subject, the action id and the flags.
    struct Question {
        QString subjectKind;
        uint pid = 0;
        quint64 startTime = 0;
        QString action;
        uint flags = 0;
    };
    std::vector<Question> questions;
};

class FakeAuthority : public QDBusVirtualObject {
public:
    explicit FakeAuthority(Script &script)
        : m_script(script)
    {
    }
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Only CheckAuthorization with its five arguments is handled; anything else is left
        // unhandled.
        if (message.member() != QLatin1String("CheckAuthorization") || message.arguments().size() != 5)
            return false;
        Script::Question question;
        // The subject is a structure holding a kind string and a map of details, from which pid
        // and start-time are read.
        const auto subject = message.arguments()[0].value<QDBusArgument>();
        QVariantMap fields;
        subject.beginStructure();
        subject >> question.subjectKind >> fields;
        subject.endStructure();
        question.pid = fields.value(QStringLiteral("pid")).toUInt();
        question.startTime = fields.value(QStringLiteral("start-time")).toULongLong();
        question.action = message.arguments()[1].toString();
        question.flags = message.arguments()[3].toUInt();
        std::lock_guard lock(m_script.mutex);
        m_script.questions.push_back(question);
        // Any action other than the authenticator's own is refused in the same way as an action
        // that is not installed.
        if (!m_script.actionInstalled || question.action != QLatin1String(PolkitAuthenticator::actionId)) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.PolicyKit1.Error.Failed"),
                                                     QStringLiteral("Action %1 is not registered").arg(question.action)));
            return true;
        }
        // Bit 1 of the flags is polkit's AllowUserInteraction.
        const bool interactive = question.flags & 1;
        Details details;
        if (interactive && m_script.dismissed)
            details.insert(QStringLiteral("polkit.dismissed"), QStringLiteral("true"));
        QDBusArgument result;
        result.beginStructure();
        // The reply is (authorized, challenge, details). A probe without interaction is not
        // authorized but gets challenge true, meaning a prompt could grant it. An interactive
        // check is authorized only when the script says so.
        result << (interactive && m_script.authorize) << !interactive << details;
        result.endStructure();
        connection.send(message.createReply(QVariant::fromValue(result)));
        return true;
    }

private:
    Script &m_script;
};

class FakeFingerprintManager : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != QLatin1String("GetDefaultDevice"))
            return false;
        // Any default device at all is enough for the authenticator to report a fingerprint
        // reader.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath("/net/reactivated/Fprint/Device/0"))));
        return true;
    }
};

// The fake services on a private message bus, answering from a thread of their own, so that blocking calls from
// the test's thread get their answers.
class FakeServices {
public:
    // The thread starts right away so that offer and the destructor can run work on it.
    explicit FakeServices(Script &script)
        : m_script(script)
    {
        m_thread.start();
    }
    ~FakeServices()
    {
        // A QObject moved to the services thread makes invokeMethod run the lambda there. The
        // blocking connection waits for it to finish.
        QObject context;
        context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&context, [this] {
            // The named connection is dropped and the objects registered on it are destroyed on
            // the thread that served them, before that thread stops.
            QDBusConnection::disconnectFromBus(QStringLiteral("vellumo-test-services"));
            // The connection does not own what was registered on it; they live in the services' thread.
            m_authority.reset();
            m_fingerprintManager.reset();
        }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    bool isRunning() const { return m_bus.isRunning(); }
    QString error() const { return m_bus.error(); }

    // Starts the fake services; each owns its well-known name.
    void offer(bool authority, bool fingerprint)
    {
        QObject context;
        context.moveToThread(&m_thread);
        // Capturing by reference is fine because the call blocks until the lambda returns.
        QMetaObject::invokeMethod(&context, [&] {
            // The connection is named so the destructor can disconnect it by that name.
            QDBusConnection service = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("vellumo-test-services"));
            if (authority) {
                m_authority = std::make_unique<FakeAuthority>(m_script);
                service.registerVirtualObject(QStringLiteral("/org/freedesktop/PolicyKit1/Authority"), m_authority.get());
                service.registerService(QStringLiteral("org.freedesktop.PolicyKit1"));
            }
            if (fingerprint) {
                m_fingerprintManager = std::make_unique<FakeFingerprintManager>();
                service.registerVirtualObject(QStringLiteral("/net/reactivated/Fprint/Manager"), m_fingerprintManager.get());
                service.registerService(QStringLiteral("net.reactivated.Fprint"));
            }
        }, Qt::BlockingQueuedConnection);
    }

    QDBusConnection client() { return m_bus.connect(QStringLiteral("vellumo-test-client")); }

private:
    Script &m_script;
    testing_support::PrivateBus m_bus;
    QThread m_thread;
    std::unique_ptr<FakeAuthority> m_authority;
    std::unique_ptr<FakeFingerprintManager> m_fingerprintManager;
};

// Turns the event loop until the authenticator's reply has been queued, then runs it.
std::optional<std::pair<bool, std::optional<LAError>>> evaluate(PolkitAuthenticator &authenticator,
                                                                testing_support::Sandbox &sandbox)
{
    std::optional<std::pair<bool, std::optional<LAError>>> answer;
    authenticator.evaluate(LAPolicy::DeviceOwnerAuthentication, QStringLiteral("Unlock History"),
                           [&](bool success, std::optional<LAError> error) { answer.emplace(success, error); });
    const QDeadlineTimer deadline(20000);
    // Waits up to 20 s for the authenticator to queue its reply on the sandbox clock, then runs
    // it. If nothing was queued, the result is nullopt.
    while (sandbox.clock().pendingCount() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    sandbox.clock().runPending();
    return answer;
}

TEST(PolkitAuthenticator, WithoutAnyBusNothingIsAvailable)
{
    testing_support::Sandbox sandbox;
    // A socket path that does not exist, so this connection never gets a bus.
    PolkitAuthenticator authenticator(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                    QStringLiteral("vellumo-no-bus")));
    const auto problem = authenticator.availability(LAPolicy::DeviceOwnerAuthentication);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->code, LAError::PasscodeNotSet);
    EXPECT_FALSE(problem->localizedDescription.isEmpty());
    EXPECT_EQ(authenticator.biometryType(), LABiometryType::None);
    const auto answer = evaluate(authenticator, sandbox);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->first);
    // Drops the named connection so it does not linger after the test.
    QDBusConnection::disconnectFromBus(QStringLiteral("vellumo-no-bus"));
}

TEST(PolkitAuthenticator, AsksTheAuthorityAboutOurActionForThisProcess)
{
    testing_support::Sandbox sandbox;
    Script script;
    FakeServices services(script);
    ASSERT_TRUE(services.isRunning()) << services.error().toStdString();

    {
        PolkitAuthenticator authenticator(services.client());
        const auto problem = authenticator.availability(LAPolicy::DeviceOwnerAuthentication);
        // The bus is running, but no authority has been offered yet.
        ASSERT_TRUE(problem) << "no authority yet";
        EXPECT_EQ(authenticator.biometryType(), LABiometryType::None);
    }

    services.offer(true, true);
    // Set before the authenticator is built, so its probe meets an unregistered action.
    script.actionInstalled = false;
    {
        PolkitAuthenticator authenticator(services.client());
        const auto problem = authenticator.availability(LAPolicy::DeviceOwnerAuthentication);
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->localizedDescription.contains(QStringLiteral("not registered")));
    }

    script.actionInstalled = true;
    PolkitAuthenticator authenticator(services.client());
    // No problem returned means the action is available.
    EXPECT_FALSE(authenticator.availability(LAPolicy::DeviceOwnerAuthentication));
    // Reported as TouchID because the fake fingerprint manager answers with a device.
    EXPECT_EQ(authenticator.biometryType(), LABiometryType::TouchID);

    script.authorize = true;
    auto answer = evaluate(authenticator, sandbox);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->first);
    script.authorize = false;
    script.dismissed = true;
    answer = evaluate(authenticator, sandbox);
    ASSERT_TRUE(answer && answer->second);
    EXPECT_FALSE(answer->first);
    EXPECT_EQ(answer->second->code, LAError::UserCancel);
    script.dismissed = false;
    answer = evaluate(authenticator, sandbox);
    ASSERT_TRUE(answer && answer->second);
    EXPECT_EQ(answer->second->code, LAError::AuthenticationFailed);

    {
        std::lock_guard lock(script.mutex);
        ASSERT_GE(script.questions.size(), 4u);
    }
    // The last four questions are the probe from the availability check above and the three
    // evaluations, so the fourth from the end is that probe.
    const auto &probe = script.questions[script.questions.size() - 4];
    EXPECT_EQ(probe.flags, 0u); // the availability probe shows no prompt
    const auto &asked = script.questions.back();
    EXPECT_EQ(asked.flags, 1u);
    EXPECT_EQ(asked.action, QStringLiteral("org.vellumo.unlock-history"));
    EXPECT_EQ(asked.subjectKind, QStringLiteral("unix-process"));
    EXPECT_EQ(asked.pid, uint(::getpid()));
    EXPECT_EQ(asked.startTime, PolkitAuthenticator::processStartTime());
    EXPECT_GT(asked.startTime, 0u);

    // An earlier yes is no promise: the action removed later is seen by the next question.
    script.actionInstalled = false;
    // Availability asks again on each call, so it now reports a problem.
    EXPECT_TRUE(authenticator.availability(LAPolicy::DeviceOwnerAuthentication));
}

} // namespace
