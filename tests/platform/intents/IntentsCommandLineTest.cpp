/*
 * Drives platform::IntentsCommandLine against an AppIntentsRuntime holding two intents, one entity
 * type and one shortcut, and checks the exact output, error text and status it gives. The cases
 * list intents, run them, query entities and pass bad command lines. Each run builds a fresh
 * IntentsCommandLine over the fixture's runtime and captures its two streams in strings: status 0
 * is success, 1 is an error thrown by the intent, and 2 is a usage error. The note store and the
 * log of opened notes are function-local statics that the fixture's constructor resets before
 * every test.
 */
#include "platform/intents/IntentsCommandLine.h"

#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::bindParameter;
using platform::IntentParameter;

// An entity type: its id is what --note and --ids match, and the entities command prints id, title
// and subtitle.
struct Note {
    QString id;
    QString title;
    std::optional<QString> subtitle;

    static platform::TypeDisplayRepresentation typeDisplayRepresentation() { return {"Note"}; }
    platform::DisplayRepresentation displayRepresentation() const { return {title, subtitle}; }

    // A function-local static, so every Query sees the same notes and a test can replace or clear
    // them.
    static std::vector<Note> &stored()
    {
        static std::vector<Note> notes;
        return notes;
    }

    struct Query {
        // Returns the stored notes whose id is in ids, in stored order and each at most once,
        // whatever the order or repeats in ids; unknown ids are skipped.
        std::vector<Note> entities(const QStringList &ids) const
        {
            std::vector<Note> result;
            for (const Note &note : stored())
                if (ids.contains(note.id))
                    result.push_back(note);
            return result;
        }
        std::vector<Note> suggestedEntities() const { return stored(); }
        std::optional<Note> defaultResult() const
        {
            // nullopt when nothing is stored, else the first stored note.
            return stored().empty() ? std::nullopt : std::optional<Note>(stored().front());
        }
    };
    using DefaultQuery = Query;
};

// Thrown by perform; its text is what appears on the error stream, with status 1.
struct NothingToEcho : platform::LocalizedIntentError {
    QString localizedStringResource() const override { return "Nothing to echo."; }
};

struct EchoIntent {
    static QString title() { return "Echo File"; }
    static constexpr bool openAppWhenRun = false;

    // The list output shows this metadata: title, description, the types, and "takes the previous
    // result" for the connection behaviour. With no default given, the parameter is listed as
    // required.
    IntentParameter<platform::IntentFile> file{
        {.title = "File",
         .description = "What to echo",
         .supportedTypeIdentifiers = {"public.text"},
         .inputConnectionBehavior = platform::IntentInputConnectionBehavior::ConnectToPreviousIntentResult}};
    // The second argument is the default, listed as "default false" and used when --loud is not
    // given.
    IntentParameter<bool> loud{{.title = "Loud"}, false};

    auto parameters() { return std::tuple{bindParameter("file", file), bindParameter("loud", loud)}; }

    QString perform()
    {
        // An empty file and a file that cannot be read both leave this text empty, so both end in
        // NothingToEcho.
        const QString text = QString::fromUtf8(file->data);
        if (text.isEmpty())
            throw NothingToEcho();
        return *loud ? text.toUpper() : text;
    }
};

struct OpenNoteIntent {
    static QString title() { return "Open Note"; }
    // Listed as "opens the application"; perform returns nothing, so a run prints nothing.
    static constexpr bool openAppWhenRun = true;

    IntentParameter<Note> note{{.title = "Note"}};
    IntentParameter<bool> editing{{.title = "Editing"}, true};

    auto parameters() { return std::tuple{bindParameter("note", note), bindParameter("editing", editing)}; }

    static std::vector<QString> &opened()
    {
        static std::vector<QString> log;
        return log;
    }
    // Logs the note id, plus " editing" when editing is true, so a test can see which values
    // reached perform.
    void perform() { opened().push_back(note->id + (*editing ? " editing" : "")); }
};

class IntentsCommandLineTest : public ::testing::Test {
protected:
    IntentsCommandLineTest()
    {
        runtime.registerIntent<EchoIntent>("EchoIntent");
        runtime.registerIntent<OpenNoteIntent>("OpenNoteIntent");
        runtime.registerEntity<Note>("Note");
        // The phrase holds the application-name token, which the list output shows as the name
        // given to IntentsCommandLine, "Notebook".
        runtime.registerShortcuts({platform::AppShortcut::make(
            OpenNoteIntent{}, {"Open a note in " + platform::AppShortcut::applicationNameToken()}, "Open Note",
            "note.text")});
        // The second note's title holds a tab and its subtitle a newline, so the entities output
        // must escape them to keep one note to a line.
        Note::stored() = {{"N1", "Shopping", std::nullopt}, {"N2", "Tab\there", "line one\nline two"}};
        OpenNoteIntent::opened().clear();
    }

    struct Result {
        int code;
        QString out;
        QString err;
    };

    Result run(const QStringList &arguments)
    {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        // The two strings are the application name, used for the phrase token, and the program
        // name that usage text shows as "usage: notes-intents".
        const int code = platform::IntentsCommandLine(runtime, "Notebook", "notes-intents")
                             .run(arguments, outStream, errStream);
        return {code, out, err};
    }

    QString writeFile(const QByteArray &bytes)
    {
        // Every call writes the same path, and opening with WriteOnly truncates, so a later call
        // replaces the earlier content.
        const QString path = sandbox.path() + "/input.txt";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    testing_support::Sandbox sandbox;
    platform::AppIntentsRuntime runtime;
};

TEST_F(IntentsCommandLineTest, ListShowsEveryIntentParameterAndShortcut)
{
    const Result result = run({"list"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "intent \"Echo File\" (EchoIntent), returns Text\n"
              "  --file: File \"File\" (What to echo), types public.text, takes the previous result, required\n"
              "  --loud: Boolean \"Loud\", default false\n"
              "intent \"Open Note\" (OpenNoteIntent), opens the application\n"
              "  --note: Note \"Note\", required\n"
              "  --editing: Boolean \"Editing\", default true\n"
              "shortcut \"Open Note\" (note.text) runs \"Open Note\"\n"
              "  phrase: Open a note in Notebook\n");
}

TEST_F(IntentsCommandLineTest, RunPrintsTheTextResult)
{
    const QString path = writeFile("hello");
    // Options may come in any order, and "true" is taken for a Boolean.
    EXPECT_EQ(run({"run", "Echo File", "--file", path}).out, "hello\n");
    const Result loud = run({"run", "Echo File", "--loud", "true", "--file", path});
    EXPECT_EQ(loud.code, 0);
    EXPECT_EQ(loud.out, "HELLO\n");
    EXPECT_EQ(loud.err, "");
}

TEST_F(IntentsCommandLineTest, RunResolvesEntitiesByIdAndUsesDefaults)
{
    // The --note value is an id resolved through the query; --editing is left out, so the default
    // true applies and the log shows "N2 editing".
    const Result result = run({"run", "Open Note", "--note", "N2"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(run({"run", "Open Note", "--editing", "false", "--note", "N1"}).code, 0);
    EXPECT_EQ(OpenNoteIntent::opened(), (std::vector<QString>{"N2 editing", "N1"}));
}

TEST_F(IntentsCommandLineTest, AnIntentErrorIsItsMessageAndStatusOne)
{
    // A file that cannot be read reaches the intent too, which says what that means.
    for (const QString &path : {writeFile(""), sandbox.path() + "/missing.txt"}) {
        const Result result = run({"run", "Echo File", "--file", path});
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Nothing to echo.\n");
    }
}

TEST_F(IntentsCommandLineTest, WhatTheCommandLineCannotSayIsAUsageError)
{
    const QString path = writeFile("hello");
    // Each row ends in status 2 before any intent runs: no command, an unknown command, an extra
    // argument, no intent title, a partial title, a title in the wrong case, an unknown option, an
    // option without its value, a value without "--", a missing required parameter, a Boolean
    // given as "yes", and an id no query returns. The entities command also refuses an unknown
    // option and two query options at once.
    const QStringList cases[] = {
        {},
        {"launch"},
        {"list", "extra"},
        {"run"},
        {"run", "Echo"},
        {"run", "echo file", "--file", path},
        {"run", "Echo File", "--file", path, "--volume", "11"},
        {"run", "Echo File", "--file"},
        {"run", "Echo File", "file", path},
        {"run", "Echo File"},
        {"run", "Echo File", "--file", path, "--loud", "yes"},
        {"run", "Open Note", "--note", "N9"},
        {"entities", "--all"},
        {"entities", "--suggested", "--default"},
    };
    for (const QStringList &arguments : cases) {
        const Result result = run(arguments);
        EXPECT_EQ(result.code, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(result.out, "") << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains("usage: notes-intents")) << arguments.join(' ').toStdString();
    }
    // None of the refused lines reached OpenNoteIntent, not even the one naming an unknown note.
    EXPECT_TRUE(OpenNoteIntent::opened().empty());
}

TEST_F(IntentsCommandLineTest, EntitiesAnswerOneQuestionALine)
{
    // Each line is the id, title and subtitle separated by tabs, with a missing subtitle as an
    // empty field; the tab and newline in the second note are written as backslash escapes.
    const QString all = "N1\tShopping\t\nN2\tTab\\there\tline one\\nline two\n";
    EXPECT_EQ(run({"entities"}).out, all);
    EXPECT_EQ(run({"entities", "--suggested"}).out, all);
    EXPECT_EQ(run({"entities", "--default"}).out, "N1\tShopping\t\n");
    // Matches come in stored order, once each: N9 is unknown, and the repeated N2 appears once.
    EXPECT_EQ(run({"entities", "--ids", "N2", "N9", "N1", "N2"}).out, all);
    // --ids with no ids matches nothing and prints nothing.
    EXPECT_EQ(run({"entities", "--ids"}).out, "");
    Note::stored().clear();
    // With no notes stored, --default has no result: nothing is printed, yet the status is 0.
    const Result none = run({"entities", "--default"});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "");
}

TEST_F(IntentsCommandLineTest, AShortcutRunsItsIntentWithItsOwnValues)
{
    OpenNoteIntent intent;
    intent.note = Note{"N1", "Shopping", std::nullopt};
    intent.editing = false;
    // A shortcut made from a configured intent runs it with the values it held when made, note N1
    // with editing false, so the log shows "N1".
    const auto shortcut = platform::AppShortcut::make(intent, {}, "", "");
    EXPECT_EQ(shortcut.run().status, platform::IntentRunOutcome::Status::Succeeded);
    EXPECT_EQ(OpenNoteIntent::opened(), std::vector<QString>{"N1"});
}

} // namespace
