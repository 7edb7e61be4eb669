/*
 * Renders a gallery of the screen's building blocks with the real C++ style objects bound in, once
 * for each colour scheme, and writes two pictures: one with the toast over the rows and one with
 * the medium sheet presented. The test builds the environment and every style object, hands them
 * to the inline scene as its required properties, then flips the scene's showsToast and showsSheet
 * flags, settling after each change so the picture shows the new state. Each picture must exist on
 * disk and show a drawing where the toast card or the sheet's drag indicator stands, and the
 * harness must have logged no QML error by the end.
 */
#include "common/ui/SheetCloseIndicator.h"
#include "platform/ui/Environment.h"
#include "platform/ui/PresentationOptions.h"
#include "platform/ui/harness/QmlHarness.h"
#include "screens/components/ActionResultView.h"
#include "screens/components/AddRoundedBackground.h"
#include "screens/components/GradientBackgroundView.h"
#include "screens/components/RoundedButtonStyle.h"
#include "screenshots/support/Screenshots.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

// The building blocks side by side: rounded rows (one pressed), action rows, the toast over them, and a medium
// sheet with its close indicator.
const QByteArray gallery = R"(
import QtQuick
import Vellumo.Platform
import Vellumo.Screens

Item {
    id: root
    required property QtObject environment
    required property QtObject background
    required property QtObject row
    required property QtObject pressedRow
    required property var buttons
    required property QtObject toast
    required property QtObject sheetBackground
    required property QtObject presentation
    property bool showsToast: false
    property bool showsSheet: false
    readonly property QtObject theme: environment.theme

    Item {
        id: content
        anchors.fill: parent

        GradientBackgroundView {
            anchors.fill: parent
            object: root.background
        }

        Column {
            anchors.fill: parent
            anchors.margins: 28
            anchors.topMargin: 40
            spacing: 18

            Text {
                text: "Favorites"
                font: root.theme.title2
                color: root.theme.primary
            }

            Repeater {
                model: [root.row, root.pressedRow]
                delegate: AddRoundedBackground {
                    required property var modelData
                    required property int index
                    object: modelData
                    width: parent.width
                    height: 64
                    Row {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        spacing: 12
                        SystemImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "safari"
                            size: 28
                            color: root.theme.primary
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            Text { text: index === 0 ? "Example" : "Pressed row"; font: root.theme.headline; color: root.theme.primary }
                            Text { text: "https://example.org/menu"; font: root.theme.subheadline; color: root.theme.secondary }
                        }
                    }
                }
            }

            Repeater {
                model: [["star", "Add to Favorites"], ["document.on.document", "Copy Content"],
                        ["square.and.arrow.up", "Share to Other Apps"]]
                delegate: RoundedButtonStyle {
                    required property var modelData
                    required property int index
                    style: root.buttons[index]
                    width: parent.width
                    Row {
                        spacing: 8
                        SystemImage {
                            name: modelData[0]
                            size: 17
                            width: 22
                            color: root.theme.primary
                        }
                        Text { text: modelData[1]; font: root.theme.body; color: root.theme.primary }
                    }
                }
            }
        }
    }

    ActionResultView {
        anchors.fill: parent
        object: root.toast
        backdrop: content
        visible: root.showsToast
    }

    Sheet {
        environment: root.environment
        presentation: root.presentation
        isPresented: root.showsSheet

        GradientBackgroundView {
            anchors.fill: parent
            object: root.sheetBackground
        }
        Text {
            anchors.centerIn: parent
            text: "A sheet with its close indicator"
            font: root.theme.title3
            color: root.theme.primary
        }
    }
}
)";

// Parameterised over the colour scheme; the instantiation at the end runs every test once in light
// and once in dark.
class LookGalleryScreenshot : public ::testing::TestWithParam<platform::Environment::ColorScheme> {};

TEST_P(LookGalleryScreenshot, RowsToastAndSheet)
{
    // Declared first, so it is destroyed last, after every object built below it.
    testing_support::Sandbox sandbox;
    platform::Environment environment;
    environment.setColorScheme(GetParam());
    // Names the pictures by scheme, e.g. "look-gallery-dark.png" and "look-sheet-light.png", so
    // the two runs never overwrite each other.
    const QString scheme = GetParam() == platform::Environment::ColorScheme::Dark ? QStringLiteral("dark")
                                                                                   : QStringLiteral("light");
    // The page and the sheet each get their own background object, one per GradientBackgroundView
    // in the scene.
    screens::GradientBackgroundView background(&environment, false);
    screens::GradientBackgroundView sheetBackground(&environment, false);
    screens::AddRoundedBackground row(&environment, 12);
    // Differs from `row` only in the extra `true`; the scene lists it second, so its delegate has
    // index 1 and is labelled "Pressed row".
    screens::AddRoundedBackground pressedRow(&environment, 12, true);
    // One style per action row: the scene picks `root.buttons[index]`, so this order matches the
    // three entries of the action repeater.
    screens::RoundedButtonStyle first(&environment), second(&environment), third(&environment);
    // The flag starts true; whether the toast shows on screen is decided by the scene's showsToast
    // instead.
    auto toastFlag = platform::Binding<bool>::stored(true);
    screens::ActionResultView toast(toastFlag, QStringLiteral("doc.on.clipboard.fill"), QStringLiteral("Copied"),
                                    &environment);
    platform::PresentationOptions presentation;
    // Only the medium detent is offered, so the presented sheet stops at that height and the
    // gallery stays visible above it.
    presentation.setDetents({platform::PresentationOptions::medium});
    // Adds the close indicator that the sheet picture later checks as "sheetDragIndicator".
    WendricCommon::addCloseIndicator(presentation, &environment);

    // Wraps each object as a QVariant holding a QObject pointer, the form the scene's `QtObject`
    // properties take.
    const auto object = [](QObject *o) { return QVariant::fromValue(o); };
    qml_testing::QmlHarness harness;
    // The window's own colour follows the scheme, so any pixel the scene leaves uncovered matches
    // the appearance.
    harness.view().setColor(GetParam() == platform::Environment::ColorScheme::Dark ? Qt::black : Qt::white);
    // Sets every required property at creation; the three button styles go in as a QVariantList,
    // which the scene's `var` property sees as an array.
    QObject *scene = harness.loadInline(gallery, {{"environment", object(&environment)},
                                                  {"background", object(&background)},
                                                  {"row", object(&row)},
                                                  {"pressedRow", object(&pressedRow)},
                                                  {"buttons", QVariantList{object(&first), object(&second), object(&third)}},
                                                  {"toast", object(&toast)},
                                                  {"sheetBackground", object(&sheetBackground)},
                                                  {"presentation", object(&presentation)}});
    // Ends the test at once if the scene failed to load, printing the harness's QML errors.
    ASSERT_NE(scene, nullptr) << harness.errors().join('\n').toStdString();

    scene->setProperty("showsToast", true);
    // Settling after the change lets bindings and animations finish before the window is grabbed.
    harness.settle();
    // `save` returns an empty path when grabbing or writing fails, and an empty path does not
    // exist, so the next check fails too.
    const QString withToast = screenshots::save(harness.view(), QStringLiteral("look-gallery-") + scheme);
    EXPECT_TRUE(QFileInfo::exists(withToast)) << withToast.toStdString();
    // Passes only if the toast card is found, visible, and its pixels span at least 60 grey levels
    // between lightest and darkest.
    EXPECT_TRUE(screenshots::drawsSomething(QImage(withToast), harness.find<QQuickItem>(QStringLiteral("toastCard"))));

    // The toast is hidden before the sheet opens, so the second picture shows the sheet alone over
    // the gallery.
    scene->setProperty("showsToast", false);
    scene->setProperty("showsSheet", true);
    harness.settle();
    const QString withSheet = screenshots::save(harness.view(), QStringLiteral("look-sheet-") + scheme);
    EXPECT_TRUE(QFileInfo::exists(withSheet)) << withSheet.toStdString();
    // Needs the indicator fully opaque and its centre at least 12 apart from the sheet 10 points
    // below, which holds only once the sheet has finished presenting.
    EXPECT_TRUE(screenshots::drawsIndicator(QImage(withSheet),
                                            harness.find<QQuickItem>(QStringLiteral("sheetDragIndicator"))));
    // Checked last, so errors raised by either state change count.
    EXPECT_TRUE(harness.errors().isEmpty()) << harness.errors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Appearances, LookGalleryScreenshot,
                         ::testing::Values(platform::Environment::ColorScheme::Light,
                                           platform::Environment::ColorScheme::Dark));

} // namespace
