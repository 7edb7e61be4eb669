#pragma once

#include <QString>

namespace platform {

// The text with each UTF-16 unit that is half of a pair without its other half replaced by U+FFFD. Written out as
// UTF-8, such a half becomes "?", so a text that holds one would be stored as another than the one compared.
QString wellFormed(const QString &text);

} // namespace platform
