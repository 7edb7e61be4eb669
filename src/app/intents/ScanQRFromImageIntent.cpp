/*
 * Runs the image-scanning intent. A read error or a failed decode is printed and ends in
 * inputNotImage, and a picture without a readable code ends in noQRCodeInImage. Otherwise the
 * code's text, cut to its first link when trimming finds one, is returned. With saving on, the
 * text is first added to the history through a new context on the shared store, and a failed save
 * throws historyNotSaved instead of returning.
 */
#include "ScanQRFromImageIntent.h"

#include "common/qr/QRToolkit.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Identifiers.h"
#include "platform/runtime/WallClock.h"
#include "platform/image/ImageFile.h"
#include "platform/store/ModelContext.h"
#include "platform/store/StoreError.h"
#include "records/DataModel.h"
#include "records/text/FirstLink.h"

#include <QImage>

#include <memory>

namespace app {

using records::DataModel;
using records::History;
using records::firstLink;

QString ScanQRFromImageIntent::IntentError::localizedStringResource() const
{
    switch (m_value) {
    case inputNotImage:
        return QStringLiteral("The input file is not image.");
    case noQRCodeInImage:
        return QStringLiteral("QR code not found.");
    case historyNotSaved:
        return QStringLiteral("The code could not be saved to the history.");
    }
    // Reached only for a value outside the enum's cases, and then the message is empty.
    return {};
}

QString ScanQRFromImageIntent::perform()
{
    // A file that cannot be read and one that is no picture are one failure: the intent's message is fixed, and
    // the console says what was wrong with the file.
    QString failure = image->readError;
    QImage picture;
    if (failure.isEmpty()) {
        const platform::ImageOrError decoded = platform::decodeImage(image->data);
        picture = decoded.image;
        if (!decoded.ok())
            failure = platform::readFailure(image->path.value_or(image->filename), decoded.error);
    }
    if (!failure.isEmpty()) {
        platform::print(failure);
        throw IntentError(IntentError::inputNotImage);
    }
    const std::optional<QString> code = WendricCommon::QRToolkit::readFrom(picture);
    if (!code)
        throw IntentError(IntentError::noQRCodeInImage);
    QString text = *code;
    // When the text holds no link, the whole code is kept even with trimming on.
    if (*trim) {
        if (const auto link = firstLink(text))
            text = *link;
    }
    if (*saveToHistory && !addHistoryOnNewContext(text))
        throw IntentError(IntentError::historyNotSaved);
    return text;
}

bool addHistoryOnNewContext(const QString &text)
{
    // The unique_ptr owns the new entry, so it is freed if it never gets inserted.
    auto history = std::make_unique<History>(platform::makeUUIDString(), platform::WallClock::now(), text);
    platform::store::ModelContext context(DataModel::shared().modelContainer());
    // The cap keeps the 20 newest by date.
    const platform::store::SortDescriptors newestFirst{{QStringLiteral("date"), platform::store::SortOrder::reverse}};
    const bool saved =
        platform::store::runOrPrint([&] { DataModel::addHistory(context, history.get(), newestFirst); });
    // addHistory receives only the raw pointer; a model context on the entry afterwards is the
    // sign that it was inserted. Otherwise the unique_ptr deletes it at return.
    if (history->modelContext())
        history.release(); // the context's from its insertion on
    return saved;
}

} // namespace app
