#pragma once

#include "platform/intents/IntentError.h"
#include "platform/intents/IntentFile.h"
#include "platform/intents/IntentParameter.h"

#include <QHashFunctions>
#include <QString>

#include <tuple>

namespace app {

// Reads the QR code of an image file, optionally cuts it to its first link and records it in the history; runs
// without bringing the application forward.
struct ScanQRFromImageIntent {
    class IntentError : public platform::LocalizedIntentError {
    public:
        enum Case { inputNotImage, noQRCodeInImage, historyNotSaved };

        IntentError(Case value) : m_value(value) {}
        Case value() const { return m_value; }
        QString localizedStringResource() const override;
        bool operator==(const IntentError &other) const { return m_value == other.m_value; }

    private:
        Case m_value;
    };

    static QString title() { return QStringLiteral("Scan QR Code from Image"); }
    static constexpr bool openAppWhenRun = false;

    platform::IntentParameter<platform::IntentFile> image{
        {.title = QStringLiteral("Image"),
         .description = QStringLiteral("Image to scan"),
         .supportedTypeIdentifiers = {QStringLiteral("public.image")},
         .inputConnectionBehavior = platform::IntentInputConnectionBehavior::ConnectToPreviousIntentResult}};
    platform::IntentParameter<bool> saveToHistory{{.title = QStringLiteral("Save to history")}, true};
    platform::IntentParameter<bool> trim{{.title = QStringLiteral("Trim non-URL parts")}, true};

    auto parameters()
    {
        return std::tuple{platform::bindParameter(QStringLiteral("image"), image),
                          platform::bindParameter(QStringLiteral("saveToHistory"), saveToHistory),
                          platform::bindParameter(QStringLiteral("trim"), trim)};
    }

    // The code's text (its first link when trimming finds one). Throws IntentError, also when it was asked to save the
    // text and could not: a code reported read is a code kept.
    QString perform();
};

inline size_t qHash(const ScanQRFromImageIntent::IntentError &error, size_t seed = 0) noexcept
{
    return ::qHash(int(error.value()), seed);
}

// The intent's own add-history, on a fresh context: the text once, the 20 newest entries kept. Errors are printed;
// false when there was one and nothing was saved.
bool addHistoryOnNewContext(const QString &text);

} // namespace app
