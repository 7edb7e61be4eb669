#pragma once

#include "platform/foundation/URL.h"
#include "platform/ui/Environment.h"
#include "platform/ui/ListProperty.h"
#include "platform/ui/PresentationOptions.h"
#include "screens/components/GradientBackgroundView.h"
#include "screens/components/RoundedButtonStyle.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

// A library the programs link, with its licence and the page that opens from its button.
class AcknowledgedProject : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString licence READ licence CONSTANT)
    Q_PROPERTY(screens::RoundedButtonStyle *style READ style CONSTANT)

public:
    AcknowledgedProject(QString name, QString licence, platform::URL page, platform::Environment *environment,
                        QObject *parent);

    QString name() const { return m_name; }
    QString licence() const { return m_licence; }
    platform::URL page() const { return m_page; }
    screens::RoundedButtonStyle *style() const { return m_style; }

private:
    QString m_name;
    QString m_licence;
    platform::URL m_page;
    screens::RoundedButtonStyle *m_style;
};

// The sheet behind "Acknowledgments": a thank-you line and a button per library the programs link (every one, as
// their licences ask), with its licence, opening its web page. It stops at medium height only.
class AcknowledgmentsView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AcknowledgmentsViewObject)
    QML_UNCREATABLE("made by the C++ side only")
    Q_PROPERTY(QQmlListProperty<app::AcknowledgedProject> projects READ projectsForQml CONSTANT)
    Q_PROPERTY(platform::PresentationOptions *presentation READ presentation CONSTANT)
    Q_PROPERTY(screens::GradientBackgroundView *background READ background CONSTANT)

public:
    explicit AcknowledgmentsView(platform::Environment *environment, QObject *parent = nullptr);

    QList<AcknowledgedProject *> projects() const { return m_projects; }
    QQmlListProperty<AcknowledgedProject> projectsForQml() const
    {
        return platform::readOnlyListProperty(this, m_projects);
    }
    platform::PresentationOptions *presentation() const { return m_presentation; }
    screens::GradientBackgroundView *background() const { return m_background; }
    Q_INVOKABLE QString localized(const QString &key) const;

    // Opens the project's page in the in-app browser.
    Q_INVOKABLE void openProject(int index);

private:
    QList<AcknowledgedProject *> m_projects;
    platform::PresentationOptions *m_presentation;
    screens::GradientBackgroundView *m_background;
};

} // namespace app
