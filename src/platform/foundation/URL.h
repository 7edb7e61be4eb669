#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace platform {

// A URL that keeps the absolute text it was made from. Like the platform's URL(string:), characters a URL may not
// hold are percent-encoded instead of refused; the empty text is no URL.
class URL {
public:
    URL() = default;
    static std::optional<URL> fromString(const QString &text);
    static URL fromLocalFile(const QString &path);
    // The text as a link another application can open: a URL with a scheme; none for plain words.
    static std::optional<URL> openableFromString(const QString &text);

    QString absoluteString() const { return m_text; }
    QString scheme() const;
    // Percent-decoded host; empty when the URL has none.
    QString host() const;
    bool hasHost() const;
    QString path() const;
    bool isFileURL() const;
    QString toLocalFile() const;
    QUrl toQUrl() const { return m_url; }
    bool isEmpty() const { return m_text.isEmpty(); }

    bool operator==(const URL &other) const { return m_text == other.m_text; }

private:
    QString m_text;
    QUrl m_url;
};

struct URLQueryItem {
    QString name;
    std::optional<QString> value; // "?id" has none, "?id=" has the empty text

    bool operator==(const URLQueryItem &) const = default;
};

// The parts of a URL, as URLComponents gives them: query items in order, names and values percent-decoded.
class URLComponents {
public:
    static std::optional<URLComponents> fromURL(const URL &url);
    static std::optional<URLComponents> fromString(const QString &text);

    QString scheme() const { return m_url.scheme(); }
    QString host() const { return m_url.host(); }
    // Absent when the URL has no query at all; "?" alone gives an empty list.
    std::optional<std::vector<URLQueryItem>> queryItems() const { return m_queryItems; }

private:
    URL m_url;
    std::optional<std::vector<URLQueryItem>> m_queryItems;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::URL)
