/*
 * Holds the rows for the maker's other applications and reacts to taps. Each row opens its app's
 * link through the shared URL opener, and failures are reported to the open-failure notice. The
 * badge flag lives in a bool binding handed in by the caller; this view reads it, clears it and
 * relays its changes to QML.
 */
#include "BillboardView.h"

#include "platform/services/OpenFailureNotice.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/Localization.h"

namespace app {

BillboardRow::BillboardRow(WendricCommon::WendricApp app, platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_name(app.name())
    , m_description(app.description())
    , m_style(new screens::RoundedButtonStyle(environment, this))
{
}

BillboardView::BillboardView(platform::Binding<bool> showNew, platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_showNew(std::move(showNew))
{
    for (const WendricCommon::WendricApp &app : shownApps())
        m_rows << new BillboardRow(app, environment, this);
    // Changes made to the binding from anywhere reach QML through showNewChanged.
    m_showNew.onChange(this, [this] { emit showNewChanged(); });
}

QList<WendricCommon::WendricApp> BillboardView::shownApps()
{
    QList<WendricCommon::WendricApp> apps;
    // Keeps the allCases order and drops only vellumo.
    for (const WendricCommon::WendricApp &app : WendricCommon::WendricApp::allCases()) {
        if (app != WendricCommon::WendricApp::vellumo)
            apps << app;
    }
    return apps;
}

bool BillboardView::showsBadge(int index) const
{
    // True only for index 0, and only while the first row is tallowick and the flag is still set;
    // every other index gives false.
    return index == 0 && index < m_rows.size() &&
           m_rows[0]->app() == WendricCommon::WendricApp::tallowick && showNew();
}

QString BillboardView::localized(const QString &key) const
{
    return platform::localizedString(key);
}

void BillboardView::tapRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const auto *row = m_rows[index];
    // The flag is cleared when the tallowick row is tapped, at whatever index that row sits.
    if (row->app() == WendricCommon::WendricApp::tallowick)
        m_showNew.set(false);
    platform::URLOpener::shared().open(row->app().link(), platform::OpenFailureNotice::reporting());
}

} // namespace app
