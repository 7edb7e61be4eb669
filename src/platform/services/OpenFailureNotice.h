#pragma once

#include "URLOpener.h"

#include <QObject>

namespace platform {

// Where an open that no application took is told, for the links that have no place of their own to say it (the
// settings' pages and store links): whoever presents them listens and says it.
class OpenFailureNotice : public QObject {
    Q_OBJECT

public:
    static OpenFailureNotice &shared();
    // A completion for URLOpener::open that reports a refusal.
    static URLOpener::Completion reporting();

signals:
    void failed();
};

} // namespace platform
