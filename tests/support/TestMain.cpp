#include "HelperProgram.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A helper's arguments are its own: neither the tests nor Qt read them.
    if (const auto helper = testing_support::helperRequest(argc, argv)) {
        int programOnly = 1;
        QGuiApplication application(programOnly, argv);
        return testing_support::runHelper(helper->first, helper->second);
    }
    // Death tests fork; "threadsafe" re-runs the binary so that Qt's threads do not trouble the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
