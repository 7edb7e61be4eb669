#include "app/main/MainScreen.h"
#include "app/services/ServicesFixture.h"

#include "platform/activity/InMemoryActivityCenter.h"
#include "platform/activity/NotificationActivityCenter.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/Haptics.h"
#include "records/settings/PublicSettings.h"
#include "screens/history/HistoryListView.h"
#include "support/PrivateBus.h"

#include <QFile>
#include <QQuickItem>

using namespace records;

namespace {

using main_screen::MainScreen;

// The detail sheet of a history entry, opened by a click on its row in the main screen.
class DetailSheetWindow : public ServicesTest {
protected:
    DetailSheetWindow() { PublicSettings::shared().setHideOnboarding(true); }
    ~DetailSheetWindow() override { screen.reset(); }

    void openDetail(const QString &text, QSize size = QSize(390, 844))
    {
        addHistory(text);
        main().save();
        screen = std::make_unique<MainScreen>(sandbox, environment, main(), size);
        ASSERT_TRUE(screen->ready()) << screen->errors().join('\n').toStdString();
        QQuickItem *row = screen->find<QQuickItem>(QStringLiteral("historyRow0"));
        ASSERT_NE(row, nullptr);
        screen->click(row);
        ASSERT_TRUE(screen->waitForSheet(sheetName));
        ASSERT_TRUE(MainScreen::waitFor([this] { return !QQuickTest::qIsPolishScheduled(screen->window()); }));
    }

    QQuickItem *inSheet(const QString &name) const
    {
        QQuickItem *found = screen->inSheet(sheetName, name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    static QRectF frame(const QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    // One notch of a mouse wheel turned towards the user, over the point.
    void wheelDown(QPoint at) { screen->wheel(at); }

    // Turns the wheel over the sheet until the item lies wholly inside the window.
    bool scrollIntoView(QQuickItem *item)
    {
        QQuickItem *scroll = inSheet(QStringLiteral("detailScroll"));
        const QRectF window(0, 0, screen->window()->width(), screen->window()->height());
        for (int notch = 0; scroll && notch < 40 && !window.contains(frame(item)); ++notch) {
            wheelDown(MainScreen::centre(scroll));
            if (!MainScreen::waitFor([scroll] { return !scroll->property("moving").toBool(); }))
                return false;
        }
        return window.contains(frame(item));
    }

    const QString sheetName = QStringLiteral("historyDetailSheet");
    platform::Environment environment;
    std::unique_ptr<MainScreen> screen;
};

// A long text scrolled up under the top of the sheet, by wheel and then by drag, passes beneath the drag indicator:
// where the text's ink reaches the indicator's rows, the indicator's pixels are as they were over the bare sheet.
TEST_F(DetailSheetWindow, TheDragIndicatorStaysAboveALongTextScrolledUnderIt)
{
    // Lines of solid blocks: ink from edge to edge of the text, line after line.
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QString(60, QChar(0x2588));
    ASSERT_NO_FATAL_FAILURE(openDetail(lines.join(QLatin1Char('\n'))));
    QQuickItem *indicator = inSheet(QStringLiteral("sheetDragIndicator"));
    QQuickItem *scroll = inSheet(QStringLiteral("detailScroll"));
    QQuickItem *text = inSheet(QStringLiteral("codeText"));
    ASSERT_TRUE(indicator && scroll && text);
    ASSERT_TRUE(indicator->isVisible());
    // The inside of the bar, clear of its rounded ends and of the antialiased rim.
    const QRect bar = frame(indicator).toAlignedRect().adjusted(4, 1, -4, -1);
    ASSERT_FALSE(bar.isEmpty());
    const QImage bare = screen->window()->grabWindow();
    ASSERT_TRUE(QRect(QPoint(), bare.size()).contains(bar));
    // The text is inked beside the bar, on the rows where the text lies under it.
    const auto inkedRows = [&](const QImage &shot) {
        QList<int> rows;
        const QRectF textFrame = frame(text);
        for (int y = bar.top(); y <= bar.bottom(); ++y)
            if (textFrame.top() < y && textFrame.bottom() > y && qGray(shot.pixel(bar.left() - 12, y)) < 96)
                rows << y;
        return rows;
    };
    ASSERT_TRUE(inkedRows(bare).isEmpty()); // the sheet opens with its card at the top, clear of the bar
    const auto expectBarAsBefore = [&](const char *how) {
        const QImage shot = screen->window()->grabWindow();
        const QList<int> rows = inkedRows(shot);
        ASSERT_FALSE(rows.isEmpty()) << how << ": the text never reached the bar";
        for (int y : rows)
            for (int x = bar.left(); x <= bar.right(); ++x) {
                const QColor was = bare.pixelColor(x, y), now = shot.pixelColor(x, y);
                const int off = std::max({std::abs(was.red() - now.red()), std::abs(was.green() - now.green()),
                                          std::abs(was.blue() - now.blue())});
                ASSERT_LE(off, 24) << how << ": at " << x << ", " << y << " the bar was " << was.name().toStdString()
                                   << " and is " << now.name().toStdString();
            }
    };

    // Notch by notch until the text's ink lies on the bar's rows.
    const QPoint mid = MainScreen::centre(scroll);
    for (int notch = 0; notch < 30 && inkedRows(screen->window()->grabWindow()).size() < 2; ++notch) {
        wheelDown(mid);
        ASSERT_TRUE(MainScreen::waitFor([scroll] { return !scroll->property("moving").toBool(); }));
    }
    expectBarAsBefore("wheel");

    // A drag up beside the text (a drag on the text selects it).
    const double before = scroll->property("contentY").toDouble();
    for (int tries = 0; tries < 6; ++tries) {
        const QPoint from(16, mid.y());
        screen->press(main_screen::Pointer::Mouse, from);
        screen->moveTo(main_screen::Pointer::Mouse, from - QPoint(0, 40 + 7 * tries));
        screen->release(main_screen::Pointer::Mouse);
        ASSERT_TRUE(MainScreen::waitFor([scroll] { return !scroll->property("moving").toBool(); }));
        if (inkedRows(screen->window()->grabWindow()).size() >= 2)
            break;
    }
    EXPECT_GT(scroll->property("contentY").toDouble(), before);
    expectBarAsBefore("drag");
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// On a session bus where no notification service runs or can be started, a click on "Add to Live Activity" says
// at once that Live Activities are not available, with the error haptic, and never "Added to Live Activity".
TEST_F(DetailSheetWindow, AddToLiveActivityWithoutANotificationServiceSaysSo)
{
    testing_support::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
    const QDBusConnection connection = bus.connect(QStringLiteral("detail-sheet-client"));
    ASSERT_TRUE(connection.isConnected());
    const auto previousCenter = platform::ActivityCenter::setShared(
        std::make_shared<platform::NotificationActivityCenter>(connection, std::nullopt));
    const auto haptics = std::make_shared<platform::HapticsRecorder>();
    const auto previousHaptics = platform::Haptics::setShared(haptics);
    const auto restore = qScopeGuard([&] {
        screen.reset();
        platform::Haptics::setShared(previousHaptics);
        platform::ActivityCenter::setShared(previousCenter);
    });

    ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("No one is told")));
    screens::QRDetailView *detail = screen->content().historyList()->detailView();
    ASSERT_NE(detail, nullptr);
    QQuickItem *row = inSheet(QStringLiteral("liveActivityRow"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(scrollIntoView(row));
    QStringList seen;
    for (screens::ActionResultView *toast : detail->toasts())
        QObject::connect(toast, &screens::ActionResultView::isPresentedChanged, toast, [&seen, toast] {
            if (toast->isPresented())
                seen << toast->text();
        });

    screen->click(row);
    ASSERT_TRUE(MainScreen::waitFor([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen.join(QLatin1String(" | ")).toStdString(), "Live Activities are not available");
    EXPECT_EQ(haptics->played, std::vector<platform::Haptics::Feedback>{platform::Haptics::Feedback::Error});
    // The request is still made, and refused: the console says why.
    EXPECT_TRUE(MainScreen::waitFor([this] {
        return sandbox.consoleLines().filter(QStringLiteral("Live Activities are not available")).size() == 1;
    }));
    EXPECT_EQ(seen.size(), 1);
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// The desktop's opener as the programs use it, keeping each answer it gave.
class AnsweringOpener : public platform::URLOpener {
public:
    void open(const platform::URL &url, Completion completion) override
    {
        desktop.open(url, [this, completion = std::move(completion)](bool opened) {
            answers.push_back(opened);
            if (completion)
                completion(opened);
        });
    }

    platform::DesktopURLOpener desktop;
    std::vector<bool> answers;
};

// A stand-in for the desktop's xdg-open first on PATH: it notes the link and exits with the status the test sets, 3
// as xdg-open does when no application takes the link.
TEST_F(DetailSheetWindow, OpenLinkAndOpenWithSayWhenTheDesktopCouldNotOpenTheLink)
{
    const QString bin = sandbox.path() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    {
        QFile script(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nhere=$(dirname \"$0\")\nprintf '%s\\n' \"$1\" >> \"$here/opened\"\n"
                     "exit \"$(cat \"$here/status\")\"\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const auto exitWith = [&bin](int status) {
        QFile file(bin + QStringLiteral("/status"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(status));
    };
    testing_support::ScopedEnv path("PATH", bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    const auto opener = std::make_shared<AnsweringOpener>();
    const auto previousOpener = platform::URLOpener::setShared(opener);
    const auto haptics = std::make_shared<platform::HapticsRecorder>();
    const auto previousHaptics = platform::Haptics::setShared(haptics);
    const auto restore = qScopeGuard([&] {
        screen.reset();
        platform::Haptics::setShared(previousHaptics);
        platform::URLOpener::setShared(previousOpener);
    });

    const QString link = QStringLiteral("https://orvanek.example/menu");
    ASSERT_NO_FATAL_FAILURE(openDetail(link));
    screens::QRDetailView *detail = screen->content().historyList()->detailView();
    ASSERT_NE(detail, nullptr);
    QStringList seen;
    for (screens::ActionResultView *toast : detail->toasts())
        QObject::connect(toast, &screens::ActionResultView::isPresentedChanged, toast, [&seen, toast] {
            if (toast->isPresented())
                seen << toast->text();
        });
    // A shown toast takes the touches until it hides, as a person sees.
    const auto toastsHidden = [detail] {
        for (const screens::ActionResultView *toast : detail->toasts())
            if (toast->isPresented())
                return false;
        return true;
    };
    QQuickItem *openRow = inSheet(QStringLiteral("openLinkRow"));
    ASSERT_NE(openRow, nullptr);
    ASSERT_TRUE(scrollIntoView(openRow));

    // Open Link: the failure toast and the error haptic once the opener fails (the link is no less valid); nothing
    // once it opens the link.
    for (const int status : {3, 0}) {
        SCOPED_TRACE(status);
        exitWith(status);
        const size_t before = opener->answers.size();
        screen->click(openRow);
        ASSERT_TRUE(screen->waitUntil([&] { return opener->answers.size() == before + 1; }));
        EXPECT_EQ(opener->answers.back(), status == 0);
        EXPECT_TRUE(screen->waitUntil([&] { return !seen.isEmpty(); }));
        ASSERT_TRUE(screen->waitUntil(toastsHidden));
    }
    EXPECT_EQ(seen, QStringList{QStringLiteral("No application could open it")});
    EXPECT_EQ(haptics->played, std::vector<platform::Haptics::Feedback>{platform::Haptics::Feedback::Error});

    // The share sheet's Open with Default Application: the sheet says so and stays; then it opens and closes.
    QQuickItem *shareRow = inSheet(QStringLiteral("shareRow"));
    ASSERT_NE(shareRow, nullptr);
    ASSERT_TRUE(scrollIntoView(shareRow));
    screen->click(shareRow);
    ASSERT_TRUE(screen->waitForSheet(QStringLiteral("shareSheet")));
    const auto shareItem = [this](const QString &name) { return screen->inSheet(QStringLiteral("shareSheet"), name); };
    exitWith(3);
    screen->click(shareItem(QStringLiteral("shareOpen")));
    ASSERT_TRUE(screen->waitUntil([&] {
        QQuickItem *failure = shareItem(QStringLiteral("shareFailure"));
        return failure && failure->isVisible();
    }));
    EXPECT_EQ(shareItem(QStringLiteral("shareFailure"))->property("text").toString(),
              QStringLiteral("No application could open it"));
    EXPECT_TRUE(screen->isSheetOpen(QStringLiteral("shareSheet")));
    exitWith(0);
    screen->click(shareItem(QStringLiteral("shareOpen")));
    EXPECT_TRUE(screen->waitUntil([this] { return screen->isSheetClosed(QStringLiteral("shareSheet")); }));

    EXPECT_EQ(opener->answers, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(testing_support::readTextFile(bin + QStringLiteral("/opened")), QString(link + '\n').repeated(4));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

class DetailSheetSizes : public DetailSheetWindow, public ::testing::WithParamInterface<QSize> {
protected:
    // The text is shown whole, on one line or wrapped, and lies inside the frame.
    static bool fitsInside(const QQuickItem *text, const QRectF &outer)
    {
        return text && text->isVisible() && text->property("contentWidth").toDouble() <= text->width() + 0.5 &&
               !text->property("truncated").toBool() && outer.contains(frame(text));
    }
};

// A text longer than a QR code holds keeps the card of a code, square, and says on it why it is blank.
TEST_P(DetailSheetSizes, ATextTooLongForACodeSaysSoOnItsCard)
{
    ASSERT_NO_FATAL_FAILURE(openDetail(QString(4000, QLatin1Char('w')), GetParam()));
    QQuickItem *card = inSheet(QStringLiteral("qrCard"));
    QQuickItem *note = inSheet(QStringLiteral("qrCardNote"));
    ASSERT_TRUE(card && note);
    EXPECT_GT(card->width(), 100);
    EXPECT_NEAR(card->height(), card->width(), 1);
    EXPECT_EQ(note->property("text").toString().toStdString(), "Too long for a QR code");
    EXPECT_TRUE(fitsInside(note, frame(card)));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// A toast's text wraps inside its card, and the card inside the window; a code that could be drawn has no note.
TEST_P(DetailSheetSizes, AToastWrapsInsideItsCard)
{
    const auto center = std::make_shared<platform::InMemoryActivityCenter>();
    center->enabled = false;
    const auto previousCenter = platform::ActivityCenter::setShared(center);
    const auto restore = qScopeGuard([&] {
        screen.reset();
        platform::ActivityCenter::setShared(previousCenter);
    });
    ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("No one is told"), GetParam()));
    QQuickItem *note = screen->inSheet(sheetName, QStringLiteral("qrCardNote"));
    EXPECT_TRUE(!note || !note->isVisible());
    screens::QRDetailView *detail = screen->content().historyList()->detailView();
    ASSERT_NE(detail, nullptr);
    const qsizetype index = detail->toasts().indexOf(detail->activityErrorToast());
    ASSERT_GE(index, 0);
    QQuickItem *toast = inSheet(QStringLiteral("toast%1").arg(index));
    ASSERT_NE(toast, nullptr);
    auto *card = toast->findChild<QQuickItem *>(QStringLiteral("toastCard"));
    auto *text = toast->findChild<QQuickItem *>(QStringLiteral("toastText"));
    ASSERT_TRUE(card && text);
    QQuickItem *row = inSheet(QStringLiteral("liveActivityRow"));
    ASSERT_TRUE(scrollIntoView(row));

    screen->click(row);
    ASSERT_TRUE(MainScreen::waitFor([card] { return card->opacity() == 1; }));
    EXPECT_EQ(text->property("text").toString().toStdString(), "Live Activities are not available");
    const QRectF window(0, 0, screen->window()->width(), screen->window()->height());
    EXPECT_TRUE(window.contains(frame(card))) << frame(card).width();
    EXPECT_TRUE(fitsInside(text, frame(card)));
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

// A drag that starts on the code's text: a finger scrolls the sheet as it does beside the text, and selects nothing;
// the mouse selects the text, as on a desktop, and leaves the sheet where it was.
TEST_P(DetailSheetSizes, AFingerOnTheTextScrollsTheSheetAndTheMouseSelects)
{
    ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("scroll me ").repeated(300), GetParam()));
    QQuickItem *scroll = inSheet(QStringLiteral("detailScroll"));
    QQuickItem *text = inSheet(QStringLiteral("codeText"));
    auto *edit = text ? text->findChild<QQuickItem *>(QStringLiteral("selectableText")) : nullptr;
    ASSERT_TRUE(scroll && text && edit);
    ASSERT_GT(scroll->property("contentHeight").toDouble(), screen->window()->height());
    // The text up to the middle of the sheet, so that a drag of either way starts and stays on it.
    for (int notch = 0; notch < 40 && frame(text).top() > frame(scroll).center().y() - 60; ++notch) {
        wheelDown(MainScreen::centre(scroll));
        ASSERT_TRUE(MainScreen::waitFor([scroll] { return !scroll->property("moving").toBool(); }));
    }
    const QPoint from(qRound(frame(text).center().x()), MainScreen::centre(scroll).y());
    ASSERT_TRUE(frame(text).adjusted(0, 0, 0, -80).contains(from));

    for (const main_screen::Pointer pointer : {main_screen::Pointer::Mouse, main_screen::Pointer::Touch}) {
        SCOPED_TRACE(main_screen::pointerName(pointer));
        const bool touch = pointer == main_screen::Pointer::Touch;
        const double before = scroll->property("contentY").toDouble();
        screen->press(pointer, from);
        screen->moveTo(pointer, from - QPoint(0, 60));
        const double during = scroll->property("contentY").toDouble();
        screen->release(pointer);
        ASSERT_TRUE(MainScreen::waitFor([scroll] { return !scroll->property("moving").toBool(); }));
        const QString selected = edit->property("selectedText").toString();
        if (touch) {
            EXPECT_GT(during, before + 30);
            EXPECT_EQ(selected.toStdString(), "");
        } else {
            EXPECT_EQ(during, before);
            EXPECT_GT(selected.size(), 20);
        }
        QMetaObject::invokeMethod(edit, "deselect");
    }
    EXPECT_TRUE(screen->errors().isEmpty()) << screen->errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, DetailSheetSizes, ::testing::Values(QSize(390, 844), QSize(320, 480)),
                         main_screen::windowSizeName);

} // namespace
