/*
 * Checks two things. First, that a favourite turns into a QR entity whose texts are cut by
 * user-perceived characters rather than code units. Second, that the entity query answers from the
 * shared store in the favourites' order. Without a title, the URL becomes the title, cut after 20
 * characters with "..." added. With a title, the title stays whole and the URL becomes the
 * subtitle, cut after 25. The query reads afresh on each call, so edits saved through another
 * context show up in its next answer.
 */
#include "app/intents/QREntity.h"

#include "IntentsFixture.h"

using namespace records;

namespace {

using app::QREntity;

// Every entity built here comes from a favourite with id "F" and order index 1, so only title and
// URL vary between cases.
QREntity entityOf(const std::optional<QString> &title, const QString &url)
{
    const Favorite favorite("F", 1, title, url);
    return app::entityFromFavorite(favorite);
}

TEST(QREntityFromFavorite, CutsTextsByUserPerceivedCharacters)
{
    // Each of these three strings is one perceived character made of several code units: joined
    // emoji, a letter with a combining accent, and a pair of regional indicators.
    const QString family = QString::fromUtf8("👨‍👩‍👧");
    const QString accented = QString::fromUtf8("e\u0301");
    const QString flag = QString::fromUtf8("🇫🇷");
    struct Case {
        std::optional<QString> title;
        QString url;
        QString expectedTitle;
        std::optional<QString> expectedSubTitle;
    };
    // Worked row: "abcdefghijklmnopqrs" plus e-acute is 20 perceived characters, so the trailing
    // "x" is the 21st. The cut keeps the combining accent with its "e" before the "...".
    const Case cases[] = {
        {std::nullopt, "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", std::nullopt},
        {std::nullopt, "abcdefghijklmnopqrstu", "abcdefghijklmnopqrst...", std::nullopt},
        {"Menu", "abcdefghijklmnopqrstuvwxy", "Menu", QString("abcdefghijklmnopqrstuvwxy")},
        {"Menu", "abcdefghijklmnopqrstuvwxyz", "Menu", QString("abcdefghijklmnopqrstuvwxy...")},
        {"Menu", "short", "Menu", QString("short")},
        {"A title much longer than twenty-five characters", "x", "A title much longer than twenty-five characters",
         QString("x")},
        {std::nullopt, "", "", std::nullopt},
        {std::nullopt, family.repeated(20), family.repeated(20), std::nullopt},
        {std::nullopt, family.repeated(21), family.repeated(20) + "...", std::nullopt},
        {std::nullopt, accented.repeated(21), accented.repeated(20) + "...", std::nullopt},
        {std::nullopt, "abcdefghijklmnopqrs" + accented + "x", "abcdefghijklmnopqrs" + accented + "...", std::nullopt},
        {"Flags", flag.repeated(26), "Flags", flag.repeated(25) + "..."},
    };
    for (const Case &c : cases) {
        const QREntity entity = entityOf(c.title, c.url);
        EXPECT_EQ(entity.id, "F");
        EXPECT_EQ(entity.title, c.expectedTitle) << c.url.toStdString();
        EXPECT_EQ(entity.subTitle, c.expectedSubTitle) << c.url.toStdString();
    }
    EXPECT_EQ(QREntity::typeDisplayRepresentation().name, "Favorite QR Code");
    // A title containing "%@" passes into the display representation literally, unformatted.
    const auto display = entityOf("%@ Menu", "text").displayRepresentation();
    EXPECT_EQ(display.title, "%@ Menu");
    EXPECT_EQ(display.subtitle, QString("text"));
}

class QREntityQueryTest : public IntentsFixture {
protected:
    static QStringList ids(const std::vector<QREntity> &entities)
    {
        QStringList result;
        for (const auto &entity : entities)
            result.append(entity.id);
        return result;
    }
    QREntity::QREntityQuery query;
};

TEST_F(QREntityQueryTest, AnswersInTheOrderOfTheFavouritesList)
{
    // With no favourites there is nothing to suggest and no default.
    EXPECT_TRUE(query.suggestedEntities().empty());
    EXPECT_FALSE(query.defaultResult());

    // Added with order indexes 1, 3, 2. The expected answers are TOP, MID, LOW, so the order is
    // highest index first, not insertion order.
    addFavorite("LOW", 1, std::nullopt, "low");
    addFavorite("TOP", 3, "Top", "top");
    addFavorite("MID", 2, std::nullopt, "mid");

    EXPECT_EQ(ids(query.suggestedEntities()), QStringList({"TOP", "MID", "LOW"}));
    EXPECT_EQ(ids(query.results()), QStringList({"TOP", "MID", "LOW"}));
    EXPECT_EQ(query.defaultResult(), (QREntity{"TOP", "Top", QString("top")}));
    // Lookup by ids drops unknown ids, answers a repeated id once, and follows the list order
    // rather than the order asked.
    EXPECT_EQ(ids(query.entities({"LOW", "NONE", "TOP", "LOW"})), QStringList({"TOP", "LOW"}));
    EXPECT_TRUE(query.entities({}).empty());

    // Reordered and deleted on the main screen: the next question sees it.
    {
        // A separate context over the shared container stands in for the main screen's edits.
        platform::store::ModelContext context(DataModel::shared().modelContainer());
        for (Favorite *favorite : context.fetch<Favorite>()) {
            if (favorite->uuid() == "LOW")
                favorite->setOrderIndex(5);
            if (favorite->uuid() == "TOP")
                context.deleteModel(favorite);
        }
        context.save();
    }
    // LOW now has index 5, above MID's 2, and TOP is gone.
    EXPECT_EQ(ids(query.suggestedEntities()), QStringList({"LOW", "MID"}));
    EXPECT_TRUE(query.entities({"TOP"}).empty());
    EXPECT_EQ(query.defaultResult()->id, "LOW");
    EXPECT_TRUE(sandbox.consoleLines().isEmpty());
}

} // namespace
