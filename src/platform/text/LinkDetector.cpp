#include "LinkDetector.h"

#include <QHash>
#include <QRegularExpression>

#include <libpsl.h>

#include <algorithm>
#include <mutex>

namespace platform {
namespace {

// A host label: letters and digits of any script, inner hyphens.
const QString label = QStringLiteral("[\\p{L}\\p{N}](?:[\\p{L}\\p{N}\\-]*[\\p{L}\\p{N}])?");
// This allows an optional port of one to five digits, then a path, query or fragment running up to
// whitespace, an angle bracket or a double quote.
const QString portAndRest = QStringLiteral("(?::\\d{1,5})?(?:[/?#][^\\s<>\"]*)?");

enum class Kind { Scheme, Mail, Www, Bare };

struct Pattern {
    Kind kind;
    QRegularExpression expression;
};

const std::vector<Pattern> &patterns()
{
    static const std::vector<Pattern> all = [] {
        const auto options = QRegularExpression::UseUnicodePropertiesOption;
        std::vector<Pattern> list;
        // mailto: matches in any letter case and needs no slashes. Other schemes need "://" and
        // cannot start right after a letter, digit, '+', '.' or '-'.
        list.push_back({Kind::Scheme,
                        QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}+.\\-])(?:[A-Za-z][A-Za-z0-9+.\\-]*://"
                                                          "|(?i:mailto):)[^\\s<>\"]+"),
                                           options)});
        // The lookahead refuses a host followed by more label characters, or by a dot and another
        // label. A match therefore cannot stop partway through a host name, and the named host
        // group is what the domain check reads.
        list.push_back({Kind::Mail,
                        QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}._%+\\-])[\\p{L}\\p{N}][\\p{L}\\p{N}._%+\\-]*@"
                                                          "(?<host>(?:%1\\.)+%1)(?![\\p{L}\\p{N}\\-]|\\.[\\p{L}\\p{N}])")
                                               .arg(label),
                                           options)});
        // The lookbehind forbids '.', '@', '/' and ':' before "www", so a host inside an address,
        // a path or a scheme URL is left to the other patterns.
        list.push_back({Kind::Www,
                        QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}_\\-.@/:])(?i:www)\\.%1(?:\\.%1)*%2")
                                               .arg(label, portAndRest),
                                           options)});
        list.push_back({Kind::Bare,
                        QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}_\\-.@/:])(?<host>(?:%1\\.)+%1)%2")
                                               .arg(label, portAndRest),
                                           options)});
        return list;
    }();
    return all;
}

bool isTrailingPunctuation(QChar c)
{
    static const QString marks =
        QStringLiteral(".,;:!?'\"\u2026\u2019\u201D\u00BB\u203A\u300D\u300F\u3001\u3002\uFF0C\uFF01\uFF1A\uFF1B\uFF1F");
    return marks.contains(c);
}

QChar openerOf(QChar closer)
{
    switch (closer.unicode()) {
    case ')': return QLatin1Char('(');
    case ']': return QLatin1Char('[');
    case '}': return QLatin1Char('{');
    case 0xFF09: return QChar(0xFF08); // fullwidth parentheses
    case 0x3011: return QChar(0x3010); // black lenticular brackets
    default: return {};
    }
}

bool isOpener(QChar c)
{
    static const QString openers = QStringLiteral("([{\uFF08\u3010");
    return openers.contains(c);
}

// Drops what closes the sentence or the enclosing brackets; a closing bracket stays when the link itself opened it.
// The brackets are counted once and the counts follow the trimming, so a long run of closers costs one pass.
qsizetype trimmedLength(QStringView match)
{
    QHash<char16_t, qsizetype> counts;
    for (QChar c : match)
        if (!openerOf(c).isNull() || isOpener(c))
            ++counts[c.unicode()];
    // Example: "example.com/a_(b))." counts one '(' and two ')'. The '.' goes, then one ')'
    // because closers outnumber openers, and the next ')' stays since the counts are now equal,
    // leaving "example.com/a_(b)".
    qsizetype length = match.size();
    while (length > 0) {
        const QChar last = match[length - 1];
        if (isTrailingPunctuation(last)) {
            --length;
            continue;
        }
        const QChar opener = openerOf(last);
        if (!opener.isNull() && counts.value(opener.unicode()) < counts.value(last.unicode())) {
            --counts[last.unicode()];
            --length;
            continue;
        }
        break;
    }
    return length;
}

} // namespace

struct LinkDetector::Private {
    psl_ctx_t *psl = nullptr;

    Private() = default;
    Private(const Private &) = delete;
    Private &operator=(const Private &) = delete;
    // Freed at exit, so a leak check reports only real leaks.
    ~Private() { psl_free(psl); }

    bool isPublicTopLevelDomain(const QString &host) const
    {
        const QString tld = host.section(QLatin1Char('.'), -1).toLower();
        if (tld.isEmpty() || !(tld.front().isLetter() || tld.startsWith(QLatin1String("xn--"))))
            return false;
        // Only ICANN entries count, and wildcard rules make no label public.
        return psl_is_public_suffix2(psl, tld.toUtf8().constData(), PSL_TYPE_ICANN | PSL_TYPE_NO_STAR_RULE) != 0;
    }
};

std::shared_ptr<const LinkDetector> LinkDetector::make(QString *error)
{
    // The list is loaded once and only read after, so every detector shares it.
    static const std::shared_ptr<const Private> shared = []() -> std::shared_ptr<const Private> {
        psl_ctx_t *psl = psl_latest(nullptr);
        // A failed load is kept too: the static is set once, so every later make fails the same
        // way without trying again.
        if (!psl)
            return nullptr;
        auto d = std::make_shared<Private>();
        d->psl = psl;
        return d;
    }();
    if (!shared) {
        if (error)
            *error = QStringLiteral("The public suffix list could not be loaded; links cannot be detected.");
        return nullptr;
    }
    return std::shared_ptr<const LinkDetector>(new LinkDetector(shared));
}

LinkDetector::LinkDetector(std::shared_ptr<const Private> d)
    : d(std::move(d))
{
}

std::vector<LinkDetector::Match> LinkDetector::matches(const QString &text) const
{
    std::vector<Match> candidates;
    for (const Pattern &pattern : patterns()) {
        auto it = pattern.expression.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch found = it.next();
            const qsizetype start = found.capturedStart();
            // The trimmed length serves both the match's span and its URL text.
            const qsizetype length = trimmedLength(QStringView(text).sliced(start, found.capturedLength()));
            const QString written = text.sliced(start, length);
            QString urlText;
            switch (pattern.kind) {
            case Kind::Scheme: {
                // Trimming may have eaten the colon of a bare "mailto:".
                const qsizetype colon = written.indexOf(QLatin1Char(':'));
                if (colon < 0)
                    continue;
                const qsizetype rest = written.mid(colon + 1).startsWith(QLatin1String("//")) ? colon + 3 : colon + 1;
                if (rest >= written.size())
                    continue;
                urlText = written;
                break;
            }
            case Kind::Mail:
                if (!d->isPublicTopLevelDomain(found.captured(QStringLiteral("host"))))
                    continue;
                urlText = QStringLiteral("mailto:") + written;
                break;
            case Kind::Www:
                urlText = QStringLiteral("http://") + written;
                break;
            case Kind::Bare:
                if (!d->isPublicTopLevelDomain(found.captured(QStringLiteral("host"))))
                    continue;
                urlText = QStringLiteral("http://") + written;
                break;
            }
            auto url = URL::fromString(urlText);
            if (!url)
                continue;
            candidates.push_back({start, length, *url});
        }
    }
    // Earliest first; of two starting together the longer (an address wins over the host inside it).
    std::stable_sort(candidates.begin(), candidates.end(), [](const Match &a, const Match &b) {
        return a.location != b.location ? a.location < b.location : a.length > b.length;
    });
    std::vector<Match> result;
    qsizetype end = 0;
    for (Match &candidate : candidates) {
        if (candidate.location < end)
            continue;
        end = candidate.location + candidate.length;
        result.push_back(std::move(candidate));
    }
    return result;
}

} // namespace platform
