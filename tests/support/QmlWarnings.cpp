#include "QmlWarnings.h"

#include <QLatin1String>
#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

namespace testing_support {

namespace {

struct Record {
    QMutex mutex;
    QStringList seen;
    bool inTest = false;
};

Record &record()
{
    static Record instance;
    return instance;
}

QtMessageHandler previousHandler = nullptr;

bool isQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    const QLatin1String category(context.category ? context.category : "");
    const QLatin1String file(context.file ? context.file : "");
    if (category.startsWith(QLatin1String("qml")) || category.startsWith(QLatin1String("js")) ||
        file.endsWith(QLatin1String(".qml")) || file.endsWith(QLatin1String(".js")))
        return true;
    static const QLatin1String marks[] = {
        QLatin1String(".qml:"),         QLatin1String("qrc:/"),        QLatin1String("TypeError"),
        QLatin1String("ReferenceError"), QLatin1String("Binding loop"), QLatin1String("binding loop"),
        QLatin1String("Cannot read property"),
    };
    for (const QLatin1String &mark : marks)
        if (message.contains(mark))
            return true;
    return false;
}

// Qt's own QML, not ours: under OpenGL, Qt 6.4's blur (inside every drop shadow) at times looks up a member that the
// shader it generated does not declare, whatever the shadow's settings.
bool isQtsOwn(const QString &message)
{
    return message.contains(QLatin1String("Qt5Compat/GraphicalEffects/GaussianBlur.qml:")) &&
           message.endsWith(QLatin1String("QML ShaderEffect: Cannot find member data"));
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isQmlWarning(type, context, message) && !isQtsOwn(message)) {
        Record &r = record();
        QMutexLocker lock(&r.mutex);
        if (r.inTest)
            r.seen << message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Fails a test that printed a QML warning, also from its fixture's teardown. Called before the printer reports
// the test's end (listeners hear of it in reverse order), so the failure counts and is shown with the test.
class QmlWarningListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        Record &r = record();
        QMutexLocker lock(&r.mutex);
        r.seen.clear();
        r.inTest = true;
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QStringList seen;
        {
            Record &r = record();
            QMutexLocker lock(&r.mutex);
            r.inTest = false;
            seen.swap(r.seen);
        }
        if (seen.isEmpty())
            return;
        const qsizetype shown = std::min<qsizetype>(seen.size(), 10);
        ADD_FAILURE() << seen.size() << " QML warning(s), the first:\n"
                      << seen.mid(0, shown).join(QLatin1Char('\n')).toStdString();
    }
};

} // namespace

void failTestsOnQmlWarnings()
{
    previousHandler = qInstallMessageHandler(&handler);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QmlWarningListener);
}

QStringList qmlWarningsOfThisTest()
{
    Record &r = record();
    QMutexLocker lock(&r.mutex);
    return r.seen;
}

} // namespace testing_support
