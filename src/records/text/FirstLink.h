#pragma once

#include <QString>

#include <optional>

namespace records {

// The first link of a text, as it is written there (a link written without a scheme comes back without one).
std::optional<QString> firstLink(const QString &text);

} // namespace records
