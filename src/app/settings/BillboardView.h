#pragma once

#include "common/apps/WendricApp.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Environment.h"
#include "platform/ui/ListProperty.h"
#include "screens/components/RoundedButtonStyle.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

// One row of the maker's other applications: icon, name and description, opening the store page.
class BillboardRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(int appID READ appID CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QImage icon READ icon CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *style READ style CONSTANT)

public:
    BillboardRow(WendricCommon::WendricApp app, platform::Environment *environment, QObject *parent);

    WendricCommon::WendricApp app() const { return m_app; }
    int appID() const { return m_app.id(); }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QImage icon() const { return m_app.icon(); }
    screens::RoundedButtonStyle *style() const { return m_style; }

private:
    WendricCommon::WendricApp m_app;
    QString m_name;
    QString m_description;
    screens::RoundedButtonStyle *m_style;
};

// The "MY APPS" section of the settings: a row for each of the maker's applications but this one. The first row
// wears a "New" badge until it has been tapped once.
class BillboardView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(BillboardViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(bool showNew READ showNew NOTIFY showNewChanged)
    Q_PROPERTY(QQmlListProperty<app::BillboardRow> rows READ rowsForQml CONSTANT)

public:
    BillboardView(platform::Binding<bool> showNew, platform::Environment *environment, QObject *parent = nullptr);

    // Entries 0, 2 and 3 of the app list, in that order.
    static QList<WendricCommon::WendricApp> shownApps();

    bool showNew() const { return m_showNew.get(); }
    QList<BillboardRow *> rows() const { return m_rows; }
    QQmlListProperty<BillboardRow> rowsForQml() const { return platform::readOnlyListProperty(this, m_rows); }
    // Whether the row at index wears the badge now.
    Q_INVOKABLE bool showsBadge(int index) const;
    Q_INVOKABLE QString localized(const QString &key) const;

    // A tap on a row: the first one drops the badge for good; every one opens its store page.
    Q_INVOKABLE void tapRow(int index);

signals:
    void showNewChanged();

private:
    platform::Binding<bool> m_showNew;
    QList<BillboardRow *> m_rows;
};

} // namespace app
