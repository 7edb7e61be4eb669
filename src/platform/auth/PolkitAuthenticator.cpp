/*
 * Asks the polkit authority, on the system bus or on a bus handed in, whether this process may
 * perform the unlock action, once as a silent probe and once as a prompt. checkAuthorization
 * builds the CheckAuthorization call with this process as a unix-process subject, identified by
 * pid and by start time read from /proc, and readResult decodes the (bba{ss}) answer.
 * availability() sends the call blocking and without interaction, and turns every failure into a
 * PasscodeNotSet error. evaluate() sends it asynchronously with interaction and hands the outcome
 * to the reply on the main queue. biometryType() probes the fingerprint service once and caches
 * what it finds.
 */
#include "PolkitAuthenticator.h"

#include "platform/runtime/MainQueue.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>

#include <limits>
#include <unistd.h>

namespace platform {
namespace {

const QString authorityService = QStringLiteral("org.freedesktop.PolicyKit1");
const QString authorityPath = QStringLiteral("/org/freedesktop/PolicyKit1/Authority");
const QString authorityInterface = QStringLiteral("org.freedesktop.PolicyKit1.Authority");
const QString fprintService = QStringLiteral("net.reactivated.Fprint");
const QString fprintPath = QStringLiteral("/net/reactivated/Fprint/Manager");
const QString fprintInterface = QStringLiteral("net.reactivated.Fprint.Manager");

// Flag bit of CheckAuthorization that lets polkit bring up the authentication agent; evaluate()
// passes it, while availability() passes 0.
constexpr uint allowUserInteraction = 1;
// Bounds the blocking calls in availability() and biometryType(), so a service that hangs holds up
// the caller for at most three seconds.
constexpr int probeTimeoutMs = 3000;

using Details = QMap<QString, QString>;

// The decoded answer, in the order of the reply: is_authorized, is_challenge, then the details
// map, whose polkit.dismissed key evaluate() reads to tell a cancel from a failure.
struct AuthorizationResult {
    bool isAuthorized = false;
    bool isChallenge = false;
    Details details;
};

// CheckAuthorization(subject (sa{sv}), action_id s, details a{ss}, flags u, cancellation_id s) -> (bba{ss})
QDBusMessage checkAuthorization(uint flags)
{
    QDBusMessage message = QDBusMessage::createMethodCall(authorityService, authorityPath, authorityInterface,
                                                          QStringLiteral("CheckAuthorization"));
    // The subject is a (sa{sv}) structure: the kind string, then a map of variants in which pid
    // goes as a 32-bit unsigned value and start-time as a 64-bit one.
    QDBusArgument subject;
    subject.beginStructure();
    subject << QStringLiteral("unix-process");
    subject.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QDBusVariant>());
    subject.beginMapEntry();
    subject << QStringLiteral("pid") << QDBusVariant(QVariant::fromValue(uint(::getpid())));
    subject.endMapEntry();
    subject.beginMapEntry();
    subject << QStringLiteral("start-time")
            << QDBusVariant(QVariant::fromValue(quint64(PolkitAuthenticator::processStartTime())));
    subject.endMapEntry();
    subject.endMap();
    subject.endStructure();
    // No details: polkit takes them (a message of our own among them) only from privileged callers, so the reason
    // the user reads is the action's message.
    message << QVariant::fromValue(subject) << QString::fromLatin1(PolkitAuthenticator::actionId)
            << QVariant::fromValue(Details()) << flags << QString();
    return message;
}

std::optional<AuthorizationResult> readResult(const QDBusMessage &reply)
{
    // Error replies, empty replies and replies whose first argument has any other signature all
    // give nothing; each caller turns that into an error of its own.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const auto argument = reply.arguments().first().value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(bba{ss})"))
        return std::nullopt;
    AuthorizationResult result;
    argument.beginStructure();
    // The details decode as a{ss} only because registerTypes() has registered QMap<QString,
    // QString> with the D-Bus type system.
    argument >> result.isAuthorized >> result.isChallenge >> result.details;
    argument.endStructure();
    return result;
}

// Every unavailability uses the same PasscodeNotSet code, so only the text tells the reasons
// apart.
LAError unavailableError(const QString &why)
{
    return LAError{LAError::PasscodeNotSet, why};
}

void registerTypes()
{
    // The function-local static runs the registration once, however many authenticators are built,
    // and C++ makes its first initialization thread-safe.
    static const bool done = [] {
        qDBusRegisterMetaType<Details>();
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

PolkitAuthenticator::PolkitAuthenticator(std::optional<QDBusConnection> bus)
    : m_bus(std::move(bus))
{
    registerTypes();
}

QDBusConnection PolkitAuthenticator::bus() const
{
    // Without a bus handed in, each call fetches the system bus connection anew.
    return m_bus ? *m_bus : QDBusConnection::systemBus();
}

quint64 PolkitAuthenticator::processStartTime()
{
    // Gives 0 whenever the file cannot be opened or parsed, and the subject then carries a start
    // time of 0.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold spaces; the fields after it start at the third.
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // The list begins at field 3, so field n sits at index n - 3, and the start time, field 22,
    // sits at index 19.
    constexpr int startTimeField = 22 - 3;
    // A truncated line gives 0, and toULongLong also gives 0 for a field that is not a number.
    return fields.size() > startTimeField ? fields[startTimeField].toULongLong() : 0;
}

// Asked afresh every time: polkit or our action can go away while the program runs, and a stale yes would let
// authenticate() fail without a word.
std::optional<LAError> PolkitAuthenticator::availability(LAPolicy)
{
    QDBusConnection connection = bus();
    if (!connection.isConnected())
        return unavailableError(QStringLiteral("No system bus answers, so there is no one to ask for authentication."));
    // A check without interaction shows nothing to the user; it fails when no authority answers or our action is
    // not installed.
    const QDBusMessage reply = connection.call(checkAuthorization(0), QDBus::Block, probeTimeoutMs);
    // ServiceUnknown and NoReply mean no authority answered within the timeout. Any other error,
    // such as an action polkit does not know, reports the bus's own message, or the error name
    // when the message is empty.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
            reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
            return unavailableError(QStringLiteral("No polkit authority answers on the system bus."));
        return unavailableError(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
    }
    // Any readable answer counts as available, whether it says yes or no, because the silent check
    // does not ask the user.
    if (!readResult(reply))
        return unavailableError(QStringLiteral("The polkit authority gave an answer that could not be read."));
    return std::nullopt;
}

// The policy and the reason are not passed on, since the prompt shows the action's own message.
void PolkitAuthenticator::evaluate(LAPolicy, const QString &, Reply reply)
{
    // Every outcome, the immediate no-bus one included, goes through finish, so the reply always
    // runs later on the main queue and never inside evaluate().
    const auto finish = [reply](bool success, std::optional<LAError> error) {
        MainQueue::async([reply, success, error] { reply(success, error); });
    };
    QDBusConnection connection = bus();
    if (!connection.isConnected()) {
        finish(false, unavailableError(QStringLiteral("No system bus answers, so there is no one to ask for authentication.")));
        return;
    }
    // The user may take their time at the prompt.
    const QDBusPendingCall call =
        connection.asyncCall(checkAuthorization(allowUserInteraction), std::numeric_limits<int>::max());
    // The watcher has no parent and deletes itself with deleteLater once the call finishes. The
    // lambda captures only finish and not this, so it does not rely on the authenticator outliving
    // the call.
    auto *watcher = new QDBusPendingCallWatcher(call);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [finish](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusMessage message = w->reply();
        if (message.type() == QDBusMessage::ErrorMessage) {
            // Bus errors here, a timeout among them, count as failed authentication rather than as
            // unavailability.
            finish(false, LAError{LAError::AuthenticationFailed, message.errorMessage()});
            return;
        }
        const auto result = readResult(message);
        if (!result) {
            finish(false, LAError{LAError::AuthenticationFailed, QStringLiteral("Unreadable answer")});
            return;
        }
        if (result->isAuthorized) {
            finish(true, std::nullopt);
            return;
        }
        // polkit.dismissed in the details marks a prompt that the user closed, which maps to
        // UserCancel; any other refusal maps to AuthenticationFailed.
        if (result->details.contains(QStringLiteral("polkit.dismissed")))
            finish(false, LAError{LAError::UserCancel, QStringLiteral("Canceled by user.")});
        else
            finish(false, LAError{LAError::AuthenticationFailed, QStringLiteral("Authentication failed.")});
    });
}

LABiometryType PolkitAuthenticator::biometryType()
{
    // The first answer is kept for the authenticator's lifetime, unlike availability(), which asks
    // afresh each time.
    if (m_biometry)
        return *m_biometry;
    // Set to None before probing, so a missing bus or a failing call leaves None cached.
    m_biometry = LABiometryType::None;
    QDBusConnection connection = bus();
    if (connection.isConnected()) {
        const QDBusMessage reply = connection.call(
            QDBusMessage::createMethodCall(fprintService, fprintPath, fprintInterface, QStringLiteral("GetDefaultDevice")),
            QDBus::Block, probeTimeoutMs);
        // Any normal reply from GetDefaultDevice counts as a reader; an error reply, for example
        // when no device exists, keeps None.
        if (reply.type() == QDBusMessage::ReplyMessage)
            m_biometry = LABiometryType::TouchID;
    }
    return *m_biometry;
}

} // namespace platform
