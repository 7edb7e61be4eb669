#pragma once

#include "platform/foundation/URL.h"
#include "platform/extension/ItemProvider.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace extension {

// The provider delivered an item, but in none of the forms accepted for the type asked for.
struct DataIsNotExtractable {
    QString type;
    QString description() const { return QStringLiteral("dataIsNotExtractable(%1)").arg(type); }
};

// What a load gives: the value, or the text of its error (the platform's, or DataIsNotExtractable's).
template <typename T>
struct Loaded {
    std::optional<T> value;
    QString error;
};

// The three typed loads of an attachment. Each answers once, on a later main-queue turn.
void loadImage(const platform::NSItemProvider &provider, std::function<void(Loaded<QImage>)> completion);
void loadURL(const platform::NSItemProvider &provider, std::function<void(Loaded<platform::URL>)> completion);
void loadText(const platform::NSItemProvider &provider, std::function<void(Loaded<QString>)> completion);

} // namespace extension
