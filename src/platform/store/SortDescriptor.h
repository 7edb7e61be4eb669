#pragma once

#include <QString>

#include <vector>

namespace platform::store {

enum class SortOrder { forward, reverse };

// Orders fetched records by one field; no value sorts before any value.
struct SortDescriptor {
    QString keyPath;
    SortOrder order = SortOrder::forward;
};

using SortDescriptors = std::vector<SortDescriptor>;

} // namespace platform::store
