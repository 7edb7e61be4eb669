/*
 * Checks how Bundle reads texts from its information dictionary, giving "Error" for any entry that
 * is missing or is not a string. It also checks that the program name falls back to the
 * application name, and how UIDevice turns the uname machine field into text.
 */
#include "platform/foundation/Bundle.h"
#include "platform/runtime/Device.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <sys/utsname.h>

using namespace platform;

TEST(Bundle, InformationTextsReadErrorWhenAbsentOrNotText)
{
    const Bundle full("/x", std::nullopt,
                      {{"CFBundleName", "Vellumo"}, {"CFBundleDisplayName", "Vellumo"},
                       {"CFBundleShortVersionString", "1.0.0"}, {"CFBundleVersion", "7"}});
    EXPECT_EQ(full.bundleName(), "Vellumo");
    EXPECT_EQ(full.displayName(), "Vellumo");
    EXPECT_EQ(full.appVersion(), "1.0.0");
    EXPECT_EQ(full.appBuild(), "7");

    // CFBundleVersion is given as the number 7, not as text, so appBuild reports "Error", just as
    // the missing display name does.
    const Bundle partial("/x", std::nullopt, {{"CFBundleName", "Vellumo"}, {"CFBundleVersion", 7}});
    EXPECT_EQ(partial.displayName(), "Error");
    EXPECT_EQ(partial.appBuild(), "Error");

    const Bundle none("/x", std::nullopt, {}, false);
    EXPECT_EQ(none.bundleName(), "Error");
}

TEST(Bundle, ProgramNameIsTheBundleNameElseTheExecutables)
{
    EXPECT_EQ(Bundle("/x", std::nullopt, {{"CFBundleName", "Sendlet"}}).programName(), "Sendlet");
    EXPECT_EQ(Bundle("/x", std::nullopt, {}, false).programName(), QCoreApplication::applicationName());
    // Without this check, an empty application name would let the fallback comparison above pass
    // trivially.
    EXPECT_FALSE(QCoreApplication::applicationName().isEmpty());
}

TEST(Device, MachineFieldSkipsZeroBytesWithoutEndingThere)
{
    // The 13 bytes hold zero bytes both inside and at the end of the field. Every zero byte is
    // dropped and reading continues past it, which gives "iPhone15,2".
    EXPECT_EQ(UIDevice::machineFromField(QByteArray("iPhone\0\0" "15,2\0", 13)), "iPhone15,2");
    EXPECT_EQ(UIDevice::machineFromField(QByteArray(256, '\0')), "");
    struct utsname info {};
    ::uname(&info);
    // machine() must agree with what uname reports on the host running the test.
    EXPECT_EQ(UIDevice::machine(), QString::fromLatin1(info.machine));
}
