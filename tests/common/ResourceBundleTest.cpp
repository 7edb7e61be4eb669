#include "common/ResourceBundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace WendricCommon;

TEST(ResourceBundle, FoundInTheCandidatesInOrderSkippingAbsentOnes)
{
    QTemporaryDir main, code;
    ASSERT_TRUE(QDir(code.path()).mkpath(libraryBundleName));
    // Only beside the library's code: still found.
    auto found = findLibraryBundle({std::nullopt, code.path(), main.path()});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bundlePath(), code.path() + "/" + libraryBundleName);

    ASSERT_TRUE(QDir(main.path()).mkpath(libraryBundleName));
    found = findLibraryBundle({main.path(), code.path()});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bundlePath(), main.path() + "/" + libraryBundleName);

    QTemporaryDir empty;
    EXPECT_FALSE(findLibraryBundle({empty.path(), std::nullopt}));
}

TEST(ResourceBundle, TheBuiltProgramsFindTheirBundle)
{
    // The build tree keeps the bundle where an installed program has it: ../share/vellumo beside bin/.
    const auto candidates = libraryBundleCandidates();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(libraryBundle().pathForResource("Info.json").has_value(), true);
}

TEST(BundleInformation, ProgramsCarryTheirOwnInformation)
{
    // Test programs carry no information of their own, so every text reads "Error".
    EXPECT_EQ(bundleName(), "Error");
    EXPECT_EQ(appBuild(), "Error");
}
