/*
 * Builds the payloads of the character-set categories. Each function draws its choices from the
 * Random passed in, so a seed fixes the payload. It returns the text a reader should report
 * together with the QR segments an encoder writes it in. Latin and GS1 texts become ISO-8859-1
 * bytes. The Japanese text is encoded to Shift_JIS by QStringEncoder and then either kept whole or
 * cut into Kanji and byte runs by kanjiAndByteSegments. GS1 data starts with an FNC1 segment and
 * is written either as bytes or as a numeric run followed by an alphanumeric rest.
 */
#include "CodePayloads.h"

#include <QStringEncoder>
#include <QStringList>

#include <iterator>

namespace scenes {
namespace {

// Every line fits ISO-8859-1, so toLatin1 in latin1Payload loses no character.
const char *const latinLines[] = {
    "Café crème",
    "Crêpe Suzette à 4,50",
    "À bientôt, chère Amélie",
    "Déjà vu au musée d'Orsay",
    "Île-de-France, zone 3",
    "Tél. 01 23 45 67 89",
    "Menü des Tages: Rösti",
    "Größe: 42, Farbe: Grün",
    "Straße 7, 50667 Köln",
    "Öffnungszeiten: Mo-Fr 9-18 Uhr",
    "¿Dónde está la estación?",
    "Niño, piñata y jalapeño",
    "Señal: año nuevo en Málaga",
    "Ação de graças em São Paulo",
    "Smørrebrød og øl på Ærø",
    "Þórsmörk, Ísland",
};

const char *const japaneseLines[] = {
    "東京タワー", "本日のおすすめメニュー", "営業時間は午前十時から", "詳しくはこちら", "ご予約はウェブサイトから",
    "駅から徒歩五分",   "季節限定の和菓子",         "お問い合わせ",           "会員登録で送料無料",
};

// Returns one of the first count entries, each equally likely, decoded from UTF-8.
QString pick(Random &random, const char *const *lines, int count)
{
    return QString::fromUtf8(lines[random.integer(0, count - 1)]);
}

QString token(Random &random, int length, const char *alphabet)
{
    QString text;
    // qstrlen leaves out the terminating NUL, so indices cover only the alphabet's characters.
    const int size = int(qstrlen(alphabet));
    for (int i = 0; i < length; ++i)
        text.append(QLatin1Char(alphabet[random.integer(0, size - 1)]));
    return text;
}

QString digits(Random &random, int length)
{
    return token(random, length, "0123456789");
}

// The GS1 check digit of the digits before it: weights 3 and 1 from the right.
QChar checkDigit(const QString &body)
{
    int sum = 0;
    for (qsizetype i = 0; i < body.size(); ++i)
        sum += body.at(body.size() - 1 - i).digitValue() * (i % 2 == 0 ? 3 : 1);
    // Example for body "12": 2·3 + 1·1 = 7, so the digit is (10 − 7) % 10 = 3; a sum ending in 0
    // gives 0, not 10.
    return QChar(u'0' + (10 - sum % 10) % 10);
}

} // namespace

Payload latin1Payload(Random &random)
{
    QStringList lines;
    // Two to four lines, each drawn on its own, so a line may repeat.
    for (int i = random.integer(2, 4); i > 0; --i)
        lines.append(pick(random, latinLines, int(std::size(latinLines))));
    const QString text = lines.join(QStringLiteral("\r\n"));
    // One byte segment with no ECI, while the text keeps the Unicode form a reader should return.
    return {{{Segment::bytes, text.toLatin1()}}, text};
}

std::vector<Segment> kanjiAndByteSegments(const QByteArray &shiftJIS)
{
    const auto leadByte = [](uchar c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xeb); };
    std::vector<Segment> segments;
    for (qsizetype i = 0; i < shiftJIS.size();) {
        qsizetype end = i;
        // A lead byte in the last position has no second byte, so it starts a byte run instead.
        const bool kanji = leadByte(uchar(shiftJIS[i])) && i + 1 < shiftJIS.size();
        if (kanji) {
            // Steps two bytes at a time and tests only each pair's first byte; e.g. 93 8C 97 41 20
            // 68 gives a four-byte Kanji segment and then a byte segment 20 68.
            while (end + 1 < shiftJIS.size() && leadByte(uchar(shiftJIS[end])))
                end += 2;
        } else {
            // Takes at least one byte, then stops before the next lead byte.
            do
                ++end;
            while (end < shiftJIS.size() && !leadByte(uchar(shiftJIS[end])));
        }
        segments.push_back({kanji ? Segment::kanji : Segment::bytes, shiftJIS.mid(i, end - i)});
        i = end;
    }
    return segments;
}

Payload shiftJISPayload(Random &random)
{
    const QString link = QStringLiteral("https://example.jp/%1").arg(token(random, random.integer(4, 12),
                                                                          "abcdefghijkmnopqrstuvwxyz23456789"));
    const QString separators[] = {QStringLiteral("\r\n"), QStringLiteral(" "), QStringLiteral("\n")};
    const QString text = pick(random, japaneseLines, int(std::size(japaneseLines))) +
                         separators[random.integer(0, 2)] + link;
    QStringEncoder encoder("Shift_JIS");
    const QByteArray bytes = encoder.encode(text);
    // Half the time one byte segment; otherwise Kanji and byte runs. Both carry the same bytes.
    if (random.chance(0.5))
        return {{{Segment::bytes, bytes}}, text};
    return {kanjiAndByteSegments(bytes), text};
}

Payload gs1Payload(Random &random)
{
    // Fixed-length fields need no separator; a variable-length one does unless it ends the data.
    struct Field {
        QString text;
        bool variable;
    };
    // A leading 0 and 12 random digits make the 13 digits the check digit is computed over, giving
    // a 14-digit field after identifier 01.
    const QString gtin = QStringLiteral("0") + digits(random, 12);
    std::vector<Field> fields{{QStringLiteral("01") + gtin + checkDigit(gtin), false}};
    // A six-digit date: a two-digit year from 25 to 35, then month and day zero-padded to two
    // digits; days stop at 28, so every month is valid.
    if (random.chance(0.6))
        fields.push_back({QStringLiteral("17%1%2%3")
                              .arg(random.integer(25, 35))
                              .arg(random.integer(1, 12), 2, 10, QLatin1Char('0'))
                              .arg(random.integer(1, 28), 2, 10, QLatin1Char('0')),
                          false});
    if (random.chance(0.4))
        fields.push_back({QStringLiteral("3103") + digits(random, 6), false});
    fields.push_back({QStringLiteral("10") + token(random, random.integer(3, 12), "ABCDEFGHJKLMNPRSTUVWXYZ0123456789-"),
                      true});
    if (random.chance(0.7))
        fields.push_back({QStringLiteral("21") + token(random, random.integer(4, 16), "ABCDEFGHJKLMNPQRSTUVWXYZ0123456789"),
                          true});
    QString text;
    for (size_t i = 0; i < fields.size(); ++i) {
        text += fields[i].text;
        // Only a variable-length field with another field after it gets the separator; e.g. fields
        // 01…, 10ABC and 21XYZ give 01…10ABC, separator, 21XYZ.
        if (fields[i].variable && i + 1 < fields.size())
            text += QChar(0x1d);
    }
    // Half the payloads: FNC1, then everything in byte mode with the separators as raw bytes.
    if (random.chance(0.5))
        return {{{Segment::gs1, {}}, {Segment::bytes, text.toLatin1()}}, text};
    // The leading digits in numeric mode, the rest alphanumeric, where "%" is the group separator.
    qsizetype leading = 0;
    // The text always starts with 01 and the GTIN digits, so the numeric segment is never empty.
    while (leading < text.size() && text.at(leading).isDigit())
        ++leading;
    QByteArray rest = text.mid(leading).toLatin1();
    rest.replace('\x1d', '%');
    std::vector<Segment> segments{{Segment::gs1, {}}, {Segment::numeric, text.left(leading).toLatin1()}};
    // If the batch and serial happen to be all digits, the numeric run takes the whole text and no
    // alphanumeric segment follows.
    if (!rest.isEmpty())
        segments.push_back({Segment::alphanumeric, rest});
    return {segments, text};
}

Payload binaryPayload(Random &random)
{
    static const QByteArray headers[] = {QByteArray("PK\x03\x04\x14\0\x08\0", 8), QByteArray("\x89PNG\r\n\x1a\n", 8),
                                         QByteArray("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n", 15), QByteArray()};
    // The empty entry gives a payload of random bytes alone.
    QByteArray bytes = headers[random.integer(0, int(std::size(headers)) - 1)];
    for (int i = random.integer(16, 160); i > 0; --i)
        bytes.append(char(random.integer(0, 255)));
    std::vector<Segment> segments;
    // The ECI segment, when present, comes before the bytes.
    if (random.chance(0.5))
        segments.push_back({Segment::eci, {}, 899});
    segments.push_back({Segment::bytes, bytes});
    return {segments, QString()};
}

} // namespace scenes
