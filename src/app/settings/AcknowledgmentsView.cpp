#include "AcknowledgmentsView.h"

#include "common/ui/SheetCloseIndicator.h"
#include "common/ui/UIViewControllerWrapper.h"
#include "platform/ui/Localization.h"

namespace app {

AcknowledgedProject::AcknowledgedProject(QString name, platform::URL page, platform::Environment *environment,
                                         QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_page(std::move(page))
    , m_style(new screens::RoundedButtonStyle(environment, this))
{
}

AcknowledgmentsView::AcknowledgmentsView(platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_presentation(new platform::PresentationOptions(this))
    , m_background(new screens::GradientBackgroundView(environment, true, this))
{
    m_projects << new AcknowledgedProject(QStringLiteral("zxing-cpp"),
                                          *platform::URL::fromString(QStringLiteral("https://github.com/zxing-cpp/zxing-cpp")),
                                          environment, this)
               << new AcknowledgedProject(QStringLiteral("Qt"),
                                          *platform::URL::fromString(QStringLiteral("https://www.qt.io/")), environment,
                                          this);
    m_presentation->setDetents({platform::PresentationOptions::medium});
    WendricCommon::addCloseIndicator(*m_presentation, environment);
}

QString AcknowledgmentsView::localized(const QString &key) const
{
    return platform::localizedString(key);
}

void AcknowledgmentsView::openProject(int index)
{
    if (index < 0 || index >= m_projects.size())
        return;
    WendricCommon::UIViewControllerWrapper::presentSafariFor(m_projects[index]->page());
}

} // namespace app
