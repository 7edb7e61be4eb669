#include "HelperProgram.h"
#include "QmlWarnings.h"
#include "Renderer.h"
#include "QtLeaksIgnored.h"

#include <QApplication>

#include <gtest/gtest.h>

#ifdef VELLUMO_LEAK_CHECK
#include <dlfcn.h>

// Libraries stay loaded until the process ends, so that the leak check, which runs last, can name the library
// that allocated (the GL driver that Qt loads and unloads leaks a little) and tools/sanitizer-leaks.supp can
// leave it out.
extern "C" int dlclose(void *) noexcept
{
    return 0;
}
#endif

int main(int argc, char **argv)
{
    testing_support::chooseRenderer();
    // A helper's arguments are its own: neither the tests nor Qt read them.
    if (const auto helper = testing_support::helperRequest(argc, argv)) {
        int programOnly = 1;
        QGuiApplication application(programOnly, argv);
        return testing_support::runHelper(helper->first, helper->second);
    }
    // Death tests fork; "threadsafe" re-runs the binary so that Qt's threads do not trouble the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    // Widgets, for the file dialogs.
    QApplication application(argc, argv);
    testing_support::checkRendererOfEveryWindow();
    testing_support::failTestsOnQmlWarnings();
    return RUN_ALL_TESTS();
}
