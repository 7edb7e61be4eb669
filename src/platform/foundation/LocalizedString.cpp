/*
 * Looks up translated texts in a bundle's string tables. localizedString walks languageFolders in
 * order and asks the bundle for each language's table file. It reads that file through
 * cachedTable, which parses a file at most once per process and remembers a failure as well.
 * readStringsFile decodes the bytes and hands the text to Parser, which reads entries of a key, an
 * optional "=" and value, and a ";", with spaces and comments between them. The first table that
 * holds the key wins.
 */
#include "LocalizedString.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QStringList>

#include <map>
#include <mutex>

namespace platform {
namespace {

class Parser {
public:
    explicit Parser(QString text) : m_text(std::move(text)) {}

    // A key with no "=" maps to itself, as in "OK";. A later duplicate key replaces the earlier
    // one. Any malformed entry fails the whole file, not just that entry.
    std::optional<QHash<QString, QString>> entries()
    {
        QHash<QString, QString> result;
        while (skipSpaceAndComments()) {
            auto key = token();
            if (!key || !skipSpaceAndComments())
                return std::nullopt;
            QString value = *key;
            if (peek() == QLatin1Char('=')) {
                ++m_at;
                auto parsed = skipSpaceAndComments() ? token() : std::nullopt;
                if (!parsed || !skipSpaceAndComments())
                    return std::nullopt;
                value = *parsed;
            }
            if (peek() != QLatin1Char(';'))
                return std::nullopt;
            ++m_at;
            result.insert(*key, value);
        }
        // The loop also ends at an unclosed comment, which skipSpaceAndComments marks here rather
        // than treating it as the end of the text.
        if (m_failed)
            return std::nullopt;
        return result;
    }

private:
    // Past the end this gives a null QChar, which matches none of the marks it is compared with.
    QChar peek() const { return m_at < m_text.size() ? m_text[m_at] : QChar(); }

    // False at the end of the text (or at an unclosed comment).
    bool skipSpaceAndComments()
    {
        while (m_at < m_text.size()) {
            if (m_text[m_at].isSpace()) {
                ++m_at;
            } else if (m_text.mid(m_at, 2) == QLatin1String("//")) {
                const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_at);
                m_at = end < 0 ? m_text.size() : end + 1;
            } else if (m_text.mid(m_at, 2) == QLatin1String("/*")) {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_at + 2);
                if (end < 0) {
                    m_failed = true;
                    return false;
                }
                m_at = end + 2;
            } else {
                return true;
            }
        }
        return false;
    }

    // Reads a bare word or a quoted text. Inside quotes, a backslash takes n, t or r, or four hex
    // digits after u or U; any other escaped character stands for itself, so \" gives a quote. An
    // unclosed quote gives no token.
    std::optional<QString> token()
    {
        if (peek() != QLatin1Char('"')) {
            // A bare word of letters, digits and the few marks the format allows.
            const qsizetype start = m_at;
            while (m_at < m_text.size() && (m_text[m_at].isLetterOrNumber() ||
                                             QStringLiteral("_$+/:.-").contains(m_text[m_at])))
                ++m_at;
            if (m_at == start)
                return std::nullopt;
            return m_text.mid(start, m_at - start);
        }
        ++m_at;
        QString out;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (c == QLatin1Char('"'))
                return out;
            if (c != QLatin1Char('\\')) {
                out.append(c);
                continue;
            }
            if (m_at >= m_text.size())
                break;
            const QChar e = m_text[m_at++];
            switch (e.unicode()) {
            case 'n': out.append(QLatin1Char('\n')); break;
            case 't': out.append(QLatin1Char('\t')); break;
            case 'r': out.append(QLatin1Char('\r')); break;
            case 'U': case 'u': {
                bool ok = false;
                // Four hex digits make one UTF-16 unit, so a character beyond that range needs two
                // escapes that form a surrogate pair.
                const ushort code = m_text.mid(m_at, 4).toUShort(&ok, 16);
                if (!ok)
                    return std::nullopt;
                out.append(QChar(code));
                m_at += 4;
                break;
            }
            default: out.append(e); break;
            }
        }
        return std::nullopt;
    }

    QString m_text;
    qsizetype m_at = 0;
    bool m_failed = false;
};

// For example, uiLanguages "pt_BR", "en-US" give pt-BR, pt, en-US, en, then en again and Base.
// removeDuplicates keeps the first of each, so the order is pt-BR, pt, en-US, en, Base.
QStringList languageFolders()
{
    QStringList folders;
    for (QString language : QLocale().uiLanguages()) {
        language.replace(QLatin1Char('_'), QLatin1Char('-'));
        folders << language << language.section(QLatin1Char('-'), 0, 0);
    }
    folders << QStringLiteral("en") << QStringLiteral("Base");
    folders.removeDuplicates();
    return folders;
}

// Tables are read once per file; bundles do not change while a program runs.
const QHash<QString, QString> *cachedTable(const QString &path)
{
    static std::mutex mutex;
    // Keyed by path. A file that cannot be read or parsed is stored as empty, so it is not read
    // again either.
    static std::map<QString, std::optional<QHash<QString, QString>>> tables;
    std::lock_guard lock(mutex);
    auto found = tables.find(path);
    if (found == tables.end())
        found = tables.emplace(path, readStringsFile(path)).first;
    // The pointer outlives the lock because std::map nodes never move and no entry is ever
    // removed.
    return found->second ? &*found->second : nullptr;
}

} // namespace

std::optional<QHash<QString, QString>> readStringsFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The format allows UTF-16 files with a byte order mark as well as UTF-8 ones.
    QString text;
    // A byte order mark selects the UTF-16 decoder, which reads the byte order from the mark.
    // Without a mark the bytes are taken as UTF-8, and a leading UTF-8 mark is dropped.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(QStringDecoder::Utf16);
        text = decoder(bytes);
    } else {
        text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    }
    return Parser(text).entries();
}

QString localizedString(const Bundle &bundle, const QString &key, const QString &value, const QString &table)
{
    const QString file = (table.isEmpty() ? QStringLiteral("Localizable") : table) + QStringLiteral(".strings");
    // Languages without the file, or whose file does not parse, are passed over. For example, key
    // "Save" found in no table with an empty value gives "Save".
    for (const QString &language : languageFolders()) {
        const auto path = bundle.pathForResource(language + QStringLiteral(".lproj/") + file);
        if (!path)
            continue;
        if (const auto *entries = cachedTable(*path)) {
            const auto found = entries->constFind(key);
            if (found != entries->constEnd())
                return *found;
        }
    }
    return value.isEmpty() ? key : value;
}

} // namespace platform
