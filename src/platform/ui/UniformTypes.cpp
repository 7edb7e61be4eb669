/*
 * Answers type-conformance questions by walking a fixed table of parent types, and turns type
 * identifiers into file-dialog filter strings.
 */
#include "UniformTypes.h"

#include <QHash>

namespace platform::UTType {

bool conforms(const QString &type, const QString &to)
{
    // Each type's parent; the roots are item and data.
    static const QHash<QString, QString> parents{
        {image, data},     {png, image},       {jpeg, image}, {text, data},        {plainText, text},
        {commaSeparatedText, text}, {url, data}, {fileURL, url}, {folder, item}, {data, item},
    };
    // The walk climbs the table until it finds a type with no entry; value() then returns an empty
    // string, which ends the loop. For example, png goes to image, then data, then item, then
    // empty, so conforms(png, data) is true. An unknown type conforms only to itself, and an empty
    // type conforms to nothing.
    for (QString current = type; !current.isEmpty(); current = parents.value(current)) {
        if (current == to)
            return true;
    }
    return false;
}

QStringList nameFilters(const QStringList &types)
{
    QStringList filters;
    // Types without a case here (folder, text, url, fileURL) add no filter, so a list of only
    // those gives an empty list.
    for (const QString &type : types) {
        if (type == image)
            filters << QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.heic)");
        else if (type == png)
            filters << QStringLiteral("PNG images (*.png)");
        else if (type == jpeg)
            filters << QStringLiteral("JPEG images (*.jpg *.jpeg)");
        else if (type == plainText)
            filters << QStringLiteral("Text files (*.txt)");
        else if (type == commaSeparatedText)
            filters << QStringLiteral("CSV files (*.csv)");
        else if (type == item || type == data)
            filters << QStringLiteral("All files (*)");
    }
    // item and data both give the same all-files filter; removeDuplicates keeps the first
    // occurrence, so the order of the types is kept.
    filters.removeDuplicates();
    return filters;
}

} // namespace platform::UTType
