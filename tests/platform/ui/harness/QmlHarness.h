#pragma once

// Loads one of our QML files (from whichever of our QML modules holds it) into an offscreen window with its required properties, so
// that a test can find its items by objectName, click them and check what the C++ objects were told. Header-only:
// the test programs of several folders include it.

#include "platform/ui/QmlModules.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QDirIterator>
#include <QQmlComponent>
#include <QJSValue>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace qml_testing {

// Moves QML animations only when told, so that transitions end without any time passing.
class ManualAnimationDriver : public QAnimationDriver {
public:
    void advanceBy(qint64 milliseconds)
    {
        m_elapsed += milliseconds;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};

class QmlHarness {
public:
    explicit QmlHarness(QSize size = QSize(390, 844))
    {
        static const bool once = [] {
            // One thread renders and animates, so that the manual animation driver moves everything.
            if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
                qputenv("QSG_RENDER_LOOP", "basic");
            QQuickStyle::setStyle(QStringLiteral("Basic"));
            animationDriver().install();
            return true;
        }();
        Q_UNUSED(once);
        m_view = std::make_unique<QQuickView>();
        QObject::connect(m_view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings)
                m_errors << warning.toString();
        });
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->setColor(Qt::white);
        m_host = std::make_unique<QQmlComponent>(m_view->engine());
        m_host->setData(R"(
            import QtQuick
            Item {
                id: host
                function make(url, properties) {
                    return makeFrom(Qt.createComponent(url), properties)
                }
                function makeFrom(component, properties) {
                    if (component.status !== Component.Ready) {
                        console.error(component.errorString())
                        return null
                    }
                    const object = component.createObject(host, properties)
                    if (object && object.anchors !== undefined)
                        object.anchors.fill = host
                    return object
                }
            })",
                        QUrl(QStringLiteral("qrc:/QmlHarnessHost.qml")));
        m_view->setContent(m_host->url(), m_host.get(), m_host->create());
        m_view->resize(size);
        m_view->show();
        // A window that never appears fails every load rather than passing tests on nothing drawn.
        m_exposed = QTest::qWaitForWindowExposed(m_view.get());
        if (!m_exposed)
            m_errors << QStringLiteral("The test window was never exposed.");
        m_view->requestActivate();
        settle();
    }

    ~QmlHarness()
    {
        if (m_object)
            delete m_object;
    }

    // Makes the file of that name (in whichever of our modules holds it) with the given properties (required ones
    // included); null on failure.
    QObject *load(const QString &fileName, const QVariantMap &properties = {})
    {
        if (!m_exposed)
            return nullptr;
        QQmlEngine *engine = m_view->engine();
        QQmlEngine::setObjectOwnership(m_view->rootObject(), QQmlEngine::CppOwnership);
        const QJSValue host = engine->newQObject(m_view->rootObject());
        QJSValue initial = engine->newObject();
        for (auto it = properties.begin(); it != properties.end(); ++it)
            initial.setProperty(it.key(), engine->toScriptValue(it.value()));
        const QJSValue result = host.property(QStringLiteral("make"))
                                    .callWithInstance(host, {QJSValue(moduleFile(fileName)), initial});
        m_object = result.toQObject();
        settle();
        return m_object;
    }

    // Makes an object of QML text, which imports the modules whose views it uses.
    QObject *loadInline(const QByteArray &qml, const QVariantMap &properties = {})
    {
        if (!m_exposed)
            return nullptr;
        auto *component = new QQmlComponent(m_view->engine(), m_view.get());
        component->setData(qml, QUrl(QStringLiteral("qrc:/InlineScene.qml")));
        QQmlEngine *engine = m_view->engine();
        QQmlEngine::setObjectOwnership(m_view->rootObject(), QQmlEngine::CppOwnership);
        QQmlEngine::setObjectOwnership(component, QQmlEngine::CppOwnership);
        const QJSValue host = engine->newQObject(m_view->rootObject());
        QJSValue initial = engine->newObject();
        for (auto it = properties.begin(); it != properties.end(); ++it)
            initial.setProperty(it.key(), engine->toScriptValue(it.value()));
        const QJSValue result = host.property(QStringLiteral("makeFrom"))
                                    .callWithInstance(host, {engine->newQObject(component), initial});
        if (component->isError())
            m_errors << component->errorString();
        m_object = result.toQObject();
        settle();
        return m_object;
    }

    QQuickView &view() { return *m_view; }
    QObject *object() const { return m_object; }
    QStringList errors() const { return m_errors; }

    // The first object of that name: an item of the window (popups included) or an object below the loaded one.
    template <typename T = QObject>
    T *find(const QString &objectName) const
    {
        if (auto *found = m_view->contentItem()->findChild<T *>(objectName))
            return found;
        if (auto *found = m_object ? m_object->findChild<T *>(objectName) : nullptr)
            return found;
        // Items made by repeaters and loaders hang in the item tree only, with the handlers and objects they hold.
        return qobject_cast<T *>(findInItemTree(m_view->contentItem(), objectName));
    }

    static QObject *findInItemTree(QQuickItem *item, const QString &objectName)
    {
        if (!item)
            return nullptr;
        if (item->objectName() == objectName)
            return item;
        if (auto *held = item->findChild<QObject *>(objectName, Qt::FindDirectChildrenOnly))
            return held;
        for (QQuickItem *child : item->childItems()) {
            if (auto *found = findInItemTree(child, objectName))
                return found;
        }
        return nullptr;
    }

    static QQuickItem *findItem(QQuickItem *item, const QString &objectName)
    {
        if (!item)
            return nullptr;
        if (item->objectName() == objectName)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (auto *found = findItem(child, objectName))
                return found;
        }
        return nullptr;
    }

    void click(QQuickItem *item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }

    void clickAt(QPoint point)
    {
        QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::NoModifier, point);
        settle();
    }

    // Resizes the window and waits until it has taken the size (on a real display the change comes back from the
    // display server).
    void resize(QSize size)
    {
        const bool widthChanges = m_view->width() != size.width();
        const bool heightChanges = m_view->height() != size.height();
        QSignalSpy widthChanged(m_view.get(), &QWindow::widthChanged);
        QSignalSpy heightChanged(m_view.get(), &QWindow::heightChanged);
        m_view->resize(size);
        if (widthChanges && widthChanged.isEmpty())
            widthChanged.wait(5000);
        if (heightChanges && heightChanged.isEmpty())
            heightChanged.wait(5000);
        settle();
    }

    // Keys go to the focused item, which only an active window has.
    void key(Qt::Key key)
    {
        activate();
        QTest::keyClick(m_view.get(), key);
        settle();
    }

    // On a real display another program's window may hold the focus; take it back (the wait is for the display
    // server, bounded).
    void activate()
    {
        if (m_view->isActive())
            return;
        m_view->requestActivate();
        if (!QTest::qWaitForWindowActive(m_view.get(), 2000))
            qWarning("The test window did not become active; key events may go astray.");
    }

    static ManualAnimationDriver &animationDriver()
    {
        static auto *driver = new ManualAnimationDriver;
        return *driver;
    }

    // Runs posted events (Qt.callLater, deferred deletes, polish) and brings running animations to their end,
    // without waiting for any time to pass.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            animationDriver().advanceBy(2000);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // A layout still waiting for its polish would move items between a press and its release.
        if (QQuickTest::qIsPolishScheduled(m_view.get()) && !QQuickTest::qWaitForPolish(m_view.get()))
            m_errors << QStringLiteral("the window's layout was never polished");
    }

private:
    // The tests name a view by its file; the names are unique across our modules.
    static QString moduleFile(const QString &fileName)
    {
        QDirIterator files(QLatin1Char(':') + platform::qmlModulesRoot() + QStringLiteral("/Vellumo"), {fileName},
                           QDir::Files, QDirIterator::Subdirectories);
        return files.hasNext() ? QStringLiteral("qrc") + files.next() : QStringLiteral("qrc:/missing/") + fileName;
    }

    std::unique_ptr<QQuickView> m_view;
    std::unique_ptr<QQmlComponent> m_host;
    QObject *m_object = nullptr;
    QStringList m_errors;
    bool m_exposed = false;
};

} // namespace qml_testing
