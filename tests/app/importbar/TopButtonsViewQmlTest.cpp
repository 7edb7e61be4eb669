/*
 * Drives the import bar's QML view through a harness, checking clicks on the paste, photo and
 * scanner buttons against the bar's state, the modal file dialog and the scanner sheet. A second
 * test checks the photo dialog's start folder with HOME pointed at a sandbox directory. Each test
 * loads the view with the fixture's bar as its object property, so the QML clicks and the C++
 * checks act on the same instance.
 */
#include "ImportBarFixture.h"

#include "platform/ui/harness/QmlHarness.h"
#include "support/QtLeaksIgnored.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QQuickItem>

namespace {

using qml_testing::QmlHarness;

// An empty subclass gives these QML tests their own suite name while they share the fixture's
// setup and teardown.
class ImportBarQml : public ImportBarTest {};

TEST_F(ImportBarQml, TheThreeButtonsPasteOpenThePickerAndOpenTheScannerSheet)
{
    QmlHarness harness(QSize(390, 300));
    QObject *view = harness.load(QStringLiteral("TopButtonsView.qml"), {{"object", QVariant::fromValue(bar.get())}});
    ASSERT_NE(view, nullptr) << harness.errors().join('\n').toStdString();

    pasteboard->setString(QStringLiteral("tapped in"));
    harness.click(harness.find<QQuickItem>(QStringLiteral("pasteButton")));
    // The paste lands only after the pending main-queue turn runs, so the check must follow
    // runPending.
    sandbox.clock().runPending();
    EXPECT_EQ(imported(), QStringLiteral("tapped in"));

    {
        // The real QFileDialog is opened and closed entirely while this guard is alive.
        testing_support::QtLeaksIgnored qtDialog;
        harness.click(harness.find<QQuickItem>(QStringLiteral("photoButton")));
        EXPECT_TRUE(bar->isPresentedImagePicker());
        EXPECT_NE(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()), nullptr);
        // Closing is driven from the bar's property, and settle lets the dialog react before the
        // check that no modal widget is left.
        bar->setIsPresentedImagePicker(false);
        harness.settle();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    harness.click(harness.find<QQuickItem>(QStringLiteral("scanButton")));
    EXPECT_TRUE(bar->isPresentingScanner());
    auto *sheet = harness.find<QObject>(QStringLiteral("scannerSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->property("visible").toBool());
    // Escape closes the sheet, and with it the open-after-scan choice.
    harness.key(Qt::Key_Escape);
    EXPECT_FALSE(bar->isPresentingScanner());
    EXPECT_FALSE(sheet->property("visible").toBool());
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

TEST_F(ImportBarQml, ThePhotoPickerOpensInThePicturesFolderElseAtHome)
{
    const QString home = sandbox.path() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home));
    // HOME is swapped here, so the dialog's start folder depends only on the sandbox.
    testing_support::ScopedEnv homeVariable("HOME", home);
    QmlHarness harness(QSize(390, 300));
    QObject *view = harness.load(QStringLiteral("TopButtonsView.qml"), {{"object", QVariant::fromValue(bar.get())}});
    ASSERT_NE(view, nullptr) << harness.errors().join('\n').toStdString();

    testing_support::QtLeaksIgnored qtDialog;
    // The first pass runs before Pictures exists and expects home. The second pass creates
    // Pictures and expects the dialog to start there, so the order of the two paths matters.
    for (const QString &expected : {home, home + QStringLiteral("/Pictures")}) {
        if (expected != home) {
            ASSERT_TRUE(QDir().mkpath(expected));
        }
        harness.click(harness.find<QQuickItem>(QStringLiteral("photoButton")));
        ASSERT_TRUE(bar->isPresentedImagePicker());
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(QDir(dialog->directory()), QDir(expected));
        // Resetting the flag and settling closes this dialog, so the next click opens a fresh one.
        bar->setIsPresentedImagePicker(false);
        harness.settle();
    }
}

} // namespace
