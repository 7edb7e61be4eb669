#include "Localization.h"

#include <QCoreApplication>

namespace platform {

QString localizedString(const QString &key, const QString &table)
{
    const QByteArray context = table.toUtf8();
    const QByteArray source = key.toUtf8();
    return QCoreApplication::translate(context.constData(), source.constData());
}

} // namespace platform
