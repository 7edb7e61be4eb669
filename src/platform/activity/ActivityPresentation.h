#pragma once

#include "ActivityCenter.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

// How the desktop shows one activity; the program that owns an attributes type says how it looks.
struct ActivityPresentation {
    QString summary;
    QString body;
    QImage image;
};

using ActivityPresenter = std::function<ActivityPresentation(const ActivityRecord &)>;

void registerActivityPresenter(const QString &attributesType, ActivityPresenter presenter);
// Empty when nobody registered a presenter for the record's type.
std::optional<ActivityPresentation> presentActivity(const ActivityRecord &record);

} // namespace platform
