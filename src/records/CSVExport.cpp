#include "DataModel.h"

#include "platform/foundation/Console.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreError.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>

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

    // A temporary folder that does not exist resolves to an empty path, and a bare name would land in the working folder.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        platform::print(QStringLiteral("No temporary folder to write the export into"));
        return std::nullopt;
    }
    const QString path = QDir(folder).filePath(csvFileName);
    QFile::remove(path);
    // Written beside and renamed into place once complete: a full disk gives no file, never a cut-off one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        platform::print(file.errorString());
        return std::nullopt;
    }
    return platform::URL::fromLocalFile(path);
}

} // namespace records
