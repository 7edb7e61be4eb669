/*
 * Builds the acknowledgments sheet's model. The constructor turns a fixed table of libraries into
 * AcknowledgedProject objects, each with its own button style, and sets how the sheet is
 * presented. QML reads the projects and calls openProject with a row's index, which hands that
 * project's page to the in-app browser. Every object made here is parented to the view, so Qt's
 * parent-child ownership deletes it with the view.
 */
#include "AcknowledgmentsView.h"

#include "common/ui/SheetCloseIndicator.h"
#include "common/ui/UIViewControllerWrapper.h"
#include "platform/ui/Localization.h"

namespace app {

// The style is parented to the project, so it lives and dies with its row.
AcknowledgedProject::AcknowledgedProject(QString name, QString licence, platform::URL page,
                                         platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_licence(std::move(licence))
    , m_page(std::move(page))
    , m_style(new screens::RoundedButtonStyle(environment, this))
{
}

AcknowledgmentsView::AcknowledgmentsView(platform::Environment *environment, QObject *parent)
    : QObject(parent)
    , m_presentation(new platform::PresentationOptions(this))
    , m_background(new screens::GradientBackgroundView(environment, true, this))
{
    // Every library the programs link (readelf -d build/bin/vellumo), the two the code is built around first.
    const struct {
        const char *name;
        const char *licence;
        const char *page;
    } libraries[] = {
        {"zxing-cpp", "Apache License 2.0", "https://github.com/zxing-cpp/zxing-cpp"},
        {"Qt", "GNU LGPL 3.0", "https://www.qt.io/"},
        {"ZBar", "GNU LGPL 2.1 or later", "https://github.com/mchehab/zbar"},
        {"OpenCV", "Apache License 2.0", "https://opencv.org/"},
        {"SQLite", "Public domain", "https://www.sqlite.org/"},
        {"libpsl", "MIT License", "https://github.com/rockdaboot/libpsl"},
        {"GLib", "GNU LGPL 2.1 or later", "https://gitlab.gnome.org/GNOME/glib"},
        {"libxcb", "MIT License", "https://xcb.freedesktop.org/"},
        {"libX11", "MIT License", "https://gitlab.freedesktop.org/xorg/lib/libx11"},
        {"GNU C Library", "GNU LGPL 2.1 or later", "https://www.gnu.org/software/libc/"},
        {"GCC runtime libraries", "GNU GPL 3.0 with the GCC Runtime Library Exception", "https://gcc.gnu.org/"},
    };
    // Projects are appended in table order, which is the order the rows appear in QML; each one is
    // parented to the view.
    for (const auto &library : libraries)
        m_projects << new AcknowledgedProject(QString::fromUtf8(library.name), QString::fromUtf8(library.licence),
                                              *platform::URL::fromString(QString::fromUtf8(library.page)),
                                              environment, this);
    // Only the medium detent is offered, so the sheet cannot be dragged to full height.
    m_presentation->setDetents({platform::PresentationOptions::medium});
    WendricCommon::addCloseIndicator(*m_presentation, environment);
}

QString AcknowledgmentsView::localized(const QString &key) const
{
    return platform::localizedString(key);
}

void AcknowledgmentsView::openProject(int index)
{
    // Indexes outside the list, such as -1 or projects.size(), return here before the list is
    // read.
    if (index < 0 || index >= m_projects.size())
        return;
    WendricCommon::UIViewControllerWrapper::presentSafariFor(m_projects[index]->page());
}

} // namespace app
