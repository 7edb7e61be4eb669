#include "UniformTypes.h"

namespace platform::UTType {

QStringList nameFilters(const QStringList &types)
{
    QStringList filters;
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
    filters.removeDuplicates();
    return filters;
}

} // namespace platform::UTType
