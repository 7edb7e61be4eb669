#pragma once

#include <QString>

#include <optional>

namespace platform {

// What a picker shows for an entity type ...
struct TypeDisplayRepresentation {
    QString name;
};

// ... and for one entity. The texts are shown as they are, never looked up as translation keys.
struct DisplayRepresentation {
    QString title;
    std::optional<QString> subtitle;
};

// An entity as the runtime hands it on: its identifier and how it shows.
struct EntitySummary {
    QString id;
    DisplayRepresentation display;
};

} // namespace platform
