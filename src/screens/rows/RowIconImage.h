#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace screens {

// The link-kind icon of a list row, from the code's text: none when the text is no URL or links to no known
// service (the row then shows the "safari" symbol).
std::optional<QImage> rowIconImage(const QString &text);

} // namespace screens
