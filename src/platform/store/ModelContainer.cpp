#include "ModelContainer.h"

#include "ModelContext.h"
#include "SQLiteConnection.h"
#include "StoreOpener.h"

#include <QCoreApplication>
#include <QThread>

namespace platform::store {

ModelContainer::ModelContainer(Schema schema, std::optional<MigrationPlan> migrationPlan,
                               ModelConfiguration configuration)
    : m_schema(std::move(schema))
    , m_migrationPlan(std::move(migrationPlan))
    , m_configuration(std::move(configuration))
{
    StoreOpener::Opened opened = StoreOpener::open(m_schema, m_migrationPlan, m_configuration);
    m_connection = std::move(opened.connection);
    m_storeIdentifier = opened.storeIdentifier;
    m_storeVersion = opened.version;

    m_mainContext = new ModelContext(ModelContext::Store{m_connection, m_storeIdentifier, m_configuration.allowsSave},
                                     m_schema, true);
    m_mainContext->setAutosaveEnabled(true);
    // The main thread draws the window: another program's save is tried again later, never waited for there.
    m_mainContext->setWaitsForStore(false);
    // The container may be made on any thread; its main context lives on the main thread.
    if (QCoreApplication *application = QCoreApplication::instance())
        if (m_mainContext->thread() != application->thread())
            m_mainContext->moveToThread(application->thread());
}

ModelContainer::~ModelContainer()
{
    if (m_mainContext->thread() == QThread::currentThread())
        delete m_mainContext;
    else
        m_mainContext->deleteLater();
}

} // namespace platform::store
