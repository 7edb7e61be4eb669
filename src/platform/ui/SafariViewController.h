#pragma once

#include "ViewController.h"

#include "platform/foundation/URL.h"

namespace platform {

// The in-app browser of this desktop: the default web browser. Presented, the controller hands its page to the
// browser and closes itself, as there is nothing of its own to show.
class SFSafariViewController : public UIViewController {
    Q_OBJECT

public:
    explicit SFSafariViewController(const URL &url, QObject *parent = nullptr);

    URL url() const { return m_url; }

protected:
    void viewDidAppear() override;

private:
    URL m_url;
};

} // namespace platform
