#include "DataModel.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreError.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace records {

namespace {

// As CSV readers expect: a field with a comma, a quotation mark or a line break goes in quotation marks, its own
// quotation marks doubled; every other field is written as it is.
QString csvField(const QString &text)
{
    static const QString special = QStringLiteral(",\"\n\r");
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); }))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

std::optional<QByteArray> csvText(const QList<Favorite *> &favorites, const QList<History *> &histories)
{
    QString text = QStringLiteral("Title,URL\n");
    for (Favorite *favorite : favorites)
        text += csvField(favorite->title().value_or(QString())) + QLatin1Char(',') + csvField(favorite->url()) +
                QLatin1Char('\n');
    for (History *history : histories)
        text += QStringLiteral(" ,") + csvField(history->url()) + QLatin1Char('\n');
    return text.toUtf8();
}

std::optional<platform::URL> DataModel::makeCSVFile()
{
    // A fresh context: the saved state of the store, without the main context's pending changes.
    platform::store::ModelContext context(*m_modelContainer);
    QList<Favorite *> favorites;
    QList<History *> histories;
    if (!platform::store::runOrPrint([&] {
            favorites = context.fetch<Favorite>();
            histories = context.fetch<History>();
        }))
        return std::nullopt;
    const std::optional<QByteArray> bytes = csvText(favorites, histories);
    if (!bytes)
        return std::nullopt;

    // A folder of the user's own: in a shared temporary folder another user could plant a link at the file's name.
    QString error;
    const QString folder = platform::userRuntimeFolder(&error);
    if (folder.isEmpty()) {
        platform::print(error);
        return std::nullopt;
    }
    const QString path = QDir(folder).filePath(csvFileName);
    QFile::remove(path);
    // Written beside and renamed into place once complete: a full disk gives no file, never a cut-off one.
    if (!platform::writePrivateFile(path, *bytes, &error)) {
        platform::print(error);
        return std::nullopt;
    }
    return platform::URL::fromLocalFile(path);
}

} // namespace records
