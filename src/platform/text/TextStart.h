#pragma once

#include <QString>

namespace platform {

// At most the first `length` UTF-16 units of a text that is longer, ending in an ellipsis and never in half of a
// character as people see it; a text that fits, whole. Laying out a whole text of a mebibyte takes seconds.
QString textStart(const QString &text, qsizetype length);

} // namespace platform
