#include "IntentsFixture.h"

#include <QFileInfo>
#include <QProcess>

namespace {

struct ProgramRun {
    int code = -1;
    QString out;
    QString err;
};

class IntentsProgramTest : public IntentsFixture {
protected:
    ProgramRun run(const QStringList &arguments)
    {
        const QString program = QStringLiteral(VELLUMO_BIN_DIR "/vellumo-intents");
        EXPECT_TRUE(QFileInfo(program).isExecutable()) << "build the vellumo-intents program first";
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELLUMO_APP_GROUP_DIR", sandbox.appGroup());
        environment.insert("XDG_CONFIG_HOME", sandbox.path() + "/config");
        environment.insert("XDG_DATA_HOME", sandbox.path() + "/data");
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }
};

TEST_F(IntentsProgramTest, ListsTheIntentsAndRefusesWhatItDoesNotKnow)
{
    const ProgramRun list = run({"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_TRUE(list.out.startsWith("intent \"Scan QR Code from Image\" (ScanQRFromImageIntent), returns Text\n"))
        << list.out.toStdString();
    EXPECT_TRUE(list.out.contains("  --saveToHistory: Boolean \"Save to history\", default true\n"));
    EXPECT_TRUE(list.out.contains("intent \"Show Favorite QR Code\" (ShowFavoriteIntent), opens the application\n"));
    EXPECT_TRUE(list.out.contains("  --openAfterScan: Boolean \"Open after scan\", default true\n"));
    EXPECT_TRUE(list.out.contains("  phrase: Scan QR Code with Vellumo\n"));

    const ProgramRun unknown = run({"run", "Code Scanner", "--openAfterScan", "true", "--camera", "back"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_TRUE(unknown.err.contains("usage: vellumo-intents")) << unknown.err.toStdString();
}

TEST_F(IntentsProgramTest, AnswersFromTheSharedStore)
{
    addFavorite("0F8E6D3A-91B2-4C1D-8E7F-2A3B4C5D6E7F", 2, "Menu", "https://example.com/menu");
    const ProgramRun entities = run({"entities", "--default"});
    EXPECT_EQ(entities.code, 0) << entities.err.toStdString();
    EXPECT_EQ(entities.out, "0F8E6D3A-91B2-4C1D-8E7F-2A3B4C5D6E7F\tMenu\thttps://example.com/menu\n");

    const ProgramRun failed = run({"run", "Scan QR Code from Image", "--image", writeFile("note.txt", "plain words")});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.err, "The input file is not image.\n");

    // An endless device is refused from what it is, not read until memory runs out.
    const ProgramRun endless = run({"run", "Scan QR Code from Image", "--image", "/dev/zero"});
    EXPECT_NE(endless.code, 0);
    EXPECT_TRUE(endless.err.contains("cannot read the file /dev/zero: it is not a regular file"))
        << endless.err.toStdString();
}

} // namespace
