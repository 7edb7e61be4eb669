/*
 * Checks the JSON that makeFavoritesJSON writes for favourites and that decodeFavorites reads
 * back.
 */
#include "records/watch/CodableFavorite.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace records;

TEST(FavoritesJSON, TheEncoderDefaultsExactly)
{
    Favorite untitled("9F2B", 2, std::nullopt, "https://a.example/b");
    Favorite titled("7C1D", 1, QString("Café \"Nord\""), "line\none\ttab \\ /\x01\x1f\u00e9\u2028");
    EXPECT_EQ(makeFavoritesJSON({}), QByteArray("[]"));
    // Slashes come out as \/ and an untitled favourite has no title key; keys appear in the order
    // id, url, title.
    EXPECT_EQ(makeFavoritesJSON({&untitled}), QByteArray(R"([{"id":"9F2B","url":"https:\/\/a.example\/b"}])"));
    EXPECT_EQ(makeFavoritesJSON({&titled}),
              QByteArray(R"([{"id":"7C1D","url":"line\none\ttab \\ \/\u0001\u001f)"
                         "\xC3\xA9\xE2\x80\xA8"
                         R"(","title":"Caf)"
                         "\xC3\xA9"
                         R"( \"Nord\""}])"));
}

TEST(FavoritesJSON, EscapedTextsDecodeBackAndEqualFavouritesAreBothKept)
{
    // The explicit length of 30 bytes keeps the NUL and the text after it in the string.
    const QString tricky = QString::fromUtf8("a/b \"q\" \\ \n\r\b\f\t \x7f ü 😀 \u0000end", 30);
    Favorite first("ID", 1, tricky, tricky);
    Favorite twin("ID", 1, tricky, tricky);
    Favorite untitled("ID2", 0, std::nullopt, "plain");
    const std::optional<QByteArray> json = makeFavoritesJSON({&first, &twin, &untitled});
    ASSERT_TRUE(json);
    const auto decoded = decodeFavorites(*json);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 3u);
    EXPECT_EQ((*decoded)[0], (CodableFavorite{"ID", tricky, tricky}));
    // Two equal favourites both survive decoding and hash alike.
    EXPECT_EQ((*decoded)[0], (*decoded)[1]);
    EXPECT_EQ(qHash((*decoded)[0]), qHash((*decoded)[1]));
    EXPECT_EQ((*decoded)[2], (CodableFavorite{"ID2", "plain", std::nullopt}));
    // A favourite without a title has exactly the keys "id" and "url".
    const QJsonObject object = QJsonDocument::fromJson(*json).array()[2].toObject();
    EXPECT_EQ(object.keys(), (QStringList{"id", "url"}));
    // An object with an id but no url decodes to nothing.
    EXPECT_FALSE(CodableFavorite::decode(QJsonObject{{"id", "x"}}));
}
