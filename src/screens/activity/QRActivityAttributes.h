#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace screens {

// The Live Activity of one code. It has no attributes of its own; everything shown is in the content state.
struct QRActivityAttributes {
    struct ContentState {
        QString id;                   // uuid of the favourite or history entry shown
        std::optional<QString> title; // none for history entries and untitled favourites
        QString url;                  // the code's text

        // {"id", "title", "url"}; "title" only when there is one.
        QJsonObject encode() const;
        // Needs text under "id" and "url"; an absent or null "title" is none; other keys are ignored.
        static std::optional<ContentState> decode(const QJsonObject &object);

        bool operator==(const ContentState &) const = default;
    };

    static QString activityType() { return QStringLiteral("QRActivityAttributes"); }
    QJsonObject encode() const { return {}; }
    static std::optional<QRActivityAttributes> decode(const QJsonObject &) { return QRActivityAttributes{}; }
};

size_t qHash(const QRActivityAttributes::ContentState &state, size_t seed = 0) noexcept;

} // namespace screens
