#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Uniform type identifiers of the kinds of item the pickers offer.
namespace UTType {
inline const QString folder = QStringLiteral("public.folder");
inline const QString item = QStringLiteral("public.item");
inline const QString data = QStringLiteral("public.data");
inline const QString image = QStringLiteral("public.image");
inline const QString png = QStringLiteral("public.png");
inline const QString jpeg = QStringLiteral("public.jpeg");
inline const QString plainText = QStringLiteral("public.plain-text");
inline const QString commaSeparatedText = QStringLiteral("public.comma-separated-values-text");
inline const QString text = QStringLiteral("public.text");
inline const QString url = QStringLiteral("public.url");
inline const QString fileURL = QStringLiteral("public.file-url");

// Whether a type is the other or one of its kinds (a PNG is an image, plain text is text, a file URL is a URL).
bool conforms(const QString &type, const QString &to);

// File-dialog name filters for the types, e.g. "Images (*.png *.jpg ...)"; the folder type has none.
QStringList nameFilters(const QStringList &types);
} // namespace UTType

} // namespace platform
