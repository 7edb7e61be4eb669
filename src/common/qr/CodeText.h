#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace WendricCommon {

// The message text of a code's bytes when they are text: valid UTF-8 without control characters other than tab,
// line feed and carriage return. Anything else is a binary payload and has no text; no legacy character set is
// guessed.
std::optional<QString> messageText(const QByteArray &bytes);

} // namespace WendricCommon
