/*
 * Gives each test an empty shared data model and swaps the desktop URL opener for a recorder,
 * putting back the previous opener and emptying the model again on teardown. Favorites and history
 * rows are inserted through a short-lived ModelContext that saves at once, so a later fetch sees
 * them. Files and PNG images are written into the sandbox folder, and the recorder's captured URLs
 * are read back as strings.
 */
#pragma once

#include "common/qr/QRToolkit.h"
#include "platform/services/URLOpener.h"
#include "platform/store/ModelContext.h"
#include "records/DataModel.h"
#include "support/TestEnvironment.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace records;

// A sandboxed store of our own and a recorder in place of the desktop's URL opener.
class IntentsFixture : public ::testing::Test {
protected:
    IntentsFixture()
    {
        DataModel::resetShared();
        // setShared hands back the opener it replaced; keeping it is what lets the destructor
        // restore it.
        m_previousOpener = platform::URLOpener::setShared(opener);
    }
    ~IntentsFixture() override
    {
        // Puts the opener back before the model is reset, the reverse of the constructor's order.
        platform::URLOpener::setShared(m_previousOpener);
        DataModel::resetShared();
    }

    void addFavorite(const QString &uuid, double orderIndex, const std::optional<QString> &title, const QString &url)
    {
        platform::store::ModelContext context(DataModel::shared().modelContainer());
        context.insert(new Favorite(uuid, orderIndex, title, url));
        context.save();
    }

    void addHistory(const QString &url, const QDateTime &date)
    {
        platform::store::ModelContext context(DataModel::shared().modelContainer());
        // The id is built from the URL, so adding the same URL twice gives two rows with the same
        // id.
        context.insert(new History(url + "-id", date, url));
        context.save();
    }

    // The history texts, newest first.
    QStringList historyTexts()
    {
        platform::store::ModelContext context(DataModel::shared().modelContainer());
        QStringList texts;
        for (const History *history :
             context.fetch<History>({{QStringLiteral("date"), platform::store::SortOrder::reverse}}))
            texts.append(history->url());
        return texts;
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = sandbox.path() + "/" + name;
        QFile file(path);
        // EXPECT rather than ASSERT: a failed open is reported, yet the path is still returned.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString writeImage(const QString &name, const QImage &image)
    {
        const QString path = sandbox.path() + "/" + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QString writeCode(const QString &text)
    {
        // When generation yields nothing, a null QImage is passed on; its save fails and
        // writeImage's check reports it.
        return writeImage("code.png", WendricCommon::QRToolkit::generateFrom(text, 400).value_or(QImage()));
    }

    QStringList openedURLs() const
    {
        QStringList texts;
        for (const auto &url : opener->opened)
            texts.append(url.absoluteString());
        return texts;
    }

    testing_support::Sandbox sandbox;
    // Built before the constructor body runs, so the recorder exists when it is installed as the
    // shared opener.
    std::shared_ptr<platform::URLOpenerRecorder> opener = std::make_shared<platform::URLOpenerRecorder>();

private:
    std::shared_ptr<platform::URLOpener> m_previousOpener;
};
