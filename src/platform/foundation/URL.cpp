/*
 * Parses and holds URL text. fromString percent-encodes the input, splits it with the RFC 3986
 * pattern, and checks the scheme, a relative reference's first segment and the authority. It then
 * stores the encoded text together with a tolerant QUrl built from it. The accessors split the
 * stored text again on each call, and URLComponents splits the query into ordered, decoded items.
 */
#include "URL.h"

#include <QRegularExpression>

namespace platform {
namespace {

// These are the ASCII characters RFC 3986 lets appear literally; a byte above 127 matches no case
// and so gets encoded.
bool isAllowedInURL(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '.': case '_': case '~':                                   // unreserved
    case ':': case '/': case '?': case '#': case '[': case ']': case '@':     // gen-delims
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*':   // sub-delims
    case '+': case ',': case ';': case '=':
        return true;
    default:
        return false;
    }
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

struct Parts {
    QString scheme;
    bool hasAuthority = false;
    QString authority;
    QString path;
    std::optional<QString> query;
};

// RFC 3986, appendix B.
std::optional<Parts> split(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(([^:/?#]+):)?(//([^/?#]*))?([^?#]*)(\\?([^#]*))?(#(.*))?$"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    Parts parts;
    parts.scheme = match.captured(2);
    parts.hasAuthority = match.capturedStart(3) >= 0;
    parts.authority = match.captured(4);
    parts.path = match.captured(5);
    if (match.capturedStart(6) >= 0)
        parts.query = match.captured(7);
    return parts;
}

// Strips user info up to the last '@', the brackets of an IP literal, and a port after the last
// colon: user@[::1]:80 gives ::1, and example.org:8080 gives example.org.
QString hostOf(const Parts &parts)
{
    if (!parts.hasAuthority)
        return {};
    QString host = parts.authority;
    const int at = host.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        host = host.mid(at + 1);
    if (host.startsWith(QLatin1Char('['))) {
        const int close = host.indexOf(QLatin1Char(']'));
        return close > 0 ? host.mid(1, close - 1) : host;
    }
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0)
        host = host.left(colon);
    return host;
}

bool isValid(const Parts &parts)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*$"));
    if (!parts.scheme.isEmpty() && !scheme.match(parts.scheme).hasMatch())
        return false;
    if (parts.scheme.isEmpty()) {
        // A relative reference cannot carry a colon in its first segment.
        const QString first = parts.path.section(QLatin1Char('/'), 0, 0);
        if (first.contains(QLatin1Char(':')))
            return false;
    }
    if (parts.hasAuthority) {
        // After any user info, the authority must be a bracketed literal followed by nothing or a
        // port, or a plain host with no brackets. Whatever follows the last colon must be all
        // digits, so host:8a is refused while host: with an empty port passes.
        QString rest = parts.authority.mid(parts.authority.lastIndexOf(QLatin1Char('@')) + 1);
        if (rest.startsWith(QLatin1Char('['))) {
            const int close = rest.indexOf(QLatin1Char(']'));
            if (close < 0)
                return false;
            rest = rest.mid(close + 1);
            if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))
                return false;
        } else if (rest.contains(QLatin1Char('[')) || rest.contains(QLatin1Char(']'))) {
            return false;
        }
        const int colon = rest.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            for (QChar c : rest.mid(colon + 1))
                if (!c.isDigit())
                    return false;
        }
    }
    return true;
}

QString percentDecode(const QString &text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// A percent sign that starts a valid escape stays, as do allowed characters, and every other byte
// of the UTF-8 form is encoded. So "a b" becomes a%20b, "100%" becomes 100%25, an existing %20
// stays, and é becomes %C3%A9.
QString percentEncodeForURL(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    static const char digits[] = "0123456789ABCDEF";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '%' && i + 2 < bytes.size() && isHex(bytes[i + 1]) && isHex(bytes[i + 2])) {
            out.append(c);
        } else if (c != '%' && isAllowedInURL(c)) {
            out.append(c);
        } else {
            const auto u = static_cast<unsigned char>(c);
            out.append('%');
            out.append(digits[u >> 4]);
            out.append(digits[u & 0xF]);
        }
    }
    return QString::fromLatin1(out);
}

} // namespace

std::optional<URL> URL::fromString(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Encoding comes before splitting, so the checks and the stored text see the same characters
    // the accessors will later split.
    const QString encoded = percentEncodeForURL(text);
    const auto parts = split(encoded);
    if (!parts || !isValid(*parts))
        return std::nullopt;
    URL url;
    url.m_text = encoded;
    url.m_url = QUrl(encoded, QUrl::TolerantMode);
    return url;
}

std::optional<URL> URL::openableFromString(const QString &text)
{
    auto url = fromString(text);
    // QUrl must accept the text as well, and a bare word such as "hello" is refused for having no
    // scheme.
    if (!url || url->scheme().isEmpty() || !url->toQUrl().isValid())
        return std::nullopt;
    return url;
}

URL URL::fromLocalFile(const QString &path)
{
    URL url;
    url.m_url = QUrl::fromLocalFile(path);
    // The stored text is taken from QUrl's encoded form, so the split-based accessors work on the
    // same characters as toLocalFile.
    url.m_text = QString::fromUtf8(url.m_url.toEncoded());
    return url;
}

QString URL::scheme() const
{
    const auto parts = split(m_text);
    return parts ? parts->scheme : QString();
}

QString URL::host() const
{
    const auto parts = split(m_text);
    return parts ? percentDecode(hostOf(*parts)) : QString();
}

bool URL::hasHost() const
{
    const auto parts = split(m_text);
    return parts && parts->hasAuthority && !hostOf(*parts).isEmpty();
}

QString URL::path() const
{
    const auto parts = split(m_text);
    return parts ? percentDecode(parts->path) : QString();
}

bool URL::isFileURL() const
{
    // The comparison ignores case, so FILE: counts as well.
    return scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
}

QString URL::toLocalFile() const
{
    return m_url.toLocalFile();
}

std::optional<URLComponents> URLComponents::fromURL(const URL &url)
{
    const auto parts = split(url.absoluteString());
    if (!parts)
        return std::nullopt;
    URLComponents components;
    components.m_url = url;
    if (parts->query) {
        std::vector<URLQueryItem> items;
        if (!parts->query->isEmpty()) {
            // Pieces are split on '&' and at their first '=' before decoding, so an encoded %26 or
            // %3D stays inside its name or value. For example, ?a=1&b gives a with "1" and b with
            // no value.
            for (const QString &piece : parts->query->split(QLatin1Char('&'))) {
                const int equals = piece.indexOf(QLatin1Char('='));
                if (equals < 0)
                    items.push_back({percentDecode(piece), std::nullopt});
                else
                    items.push_back({percentDecode(piece.left(equals)), percentDecode(piece.mid(equals + 1))});
            }
        }
        components.m_queryItems = std::move(items);
    }
    return components;
}

std::optional<URLComponents> URLComponents::fromString(const QString &text)
{
    const auto url = URL::fromString(text);
    if (!url)
        return std::nullopt;
    return fromURL(*url);
}

} // namespace platform
