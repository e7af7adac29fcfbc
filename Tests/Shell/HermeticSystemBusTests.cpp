// No test reaches the machine's system bus: the test process, and every
// program a test starts the ways the tests start them, get an address of
// the test's own where nothing listens (Support/HermeticEnvironment.hpp). On
// a desktop the machine's logind would answer there, and its idle
// inhibitors (a browser playing video) could hold a test's breaks.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ShellTesting.hpp"
#include "Support/HeadlessRun.hpp"
#include "Support/HermeticEnvironment.hpp"
#include "Support/TempFolder.hpp"

namespace {

std::string systemBusLine(const std::string& environmentText) {
    const std::string name = "DBUS_SYSTEM_BUS_ADDRESS=";
    for (std::size_t at = 0; at < environmentText.size();) {
        const std::size_t end = environmentText.find('\n', at);
        const std::string line = environmentText.substr(at, end - at);
        if (line.rfind(name, 0) == 0) return line.substr(name.size());
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return "(unset: the machine's bus)";
}

}  // namespace

TEST(HermeticSystemBus, TheTestProcessHasAnAddressOfItsOwnWhereNoBusListens) {
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    ASSERT_NE(address, nullptr);
    ASSERT_FALSE(testsupport::hermeticRoot().empty());
    EXPECT_EQ(address, testsupport::hermeticSystemBusAddress(testsupport::hermeticRoot()));
    // What the app does to reach logind finds nothing.
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    EXPECT_EQ(bus, nullptr) << "reached a system bus at " << address;
    if (bus) g_object_unref(bus);
    if (error) g_error_free(error);
}

// A program started through each of the tests' launchers sees the test's
// address, not the machine's default.
TEST(HermeticSystemBus, ProgramsTheTestsStartGetTheTestsAddress) {
    const std::string ours = testsupport::hermeticSystemBusAddress(testsupport::hermeticRoot());
    testsupport::TempFolder folder;
    const auto env = shelltest::findProgram("env");
    ASSERT_TRUE(env);
    // The headless runs' launcher, with the changes a headless run makes.
    const testsupport::HeadlessSetting setting;
    const auto headless = testsupport::runProcess(*env, {}, folder.path(), setting.environment());
    EXPECT_EQ(systemBusLine(headless.out), ours);
    // The shell tests' children, with a session of their own.
    shelltest::Child child({*env}, shelltest::environmentWith({{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nowhere"},
                                                               {"DISPLAY", std::nullopt}}));
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.wait(), 0);
    EXPECT_EQ(systemBusLine(child.out()), ours);
}
