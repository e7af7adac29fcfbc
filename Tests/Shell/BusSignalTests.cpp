// The second-copy signal on the session bus.

#include "Platform/Shell/BusSignal.hpp"
#include "PlumiCore/Storage/DataFolderLock.hpp"
#include "ShellTesting.hpp"

using namespace plumi::platform;
using shelltest::spinUntil;

// Checks how a dotted name splits into its D-Bus parts, then posts signals on the session bus and
// watches which listeners in the same process hear them. A listener is bound to a name and a
// folder, and signals for other folders pass it by. Delivery needs the main loop, so the tests
// post first and then spin. To show that something was not heard, they send a recognisable signal
// last and rely on the bus keeping the order, with no fixed wait.
TEST(BusSignalName, DottedNamesSplitIntoInterfaceMemberAndPath) {
    const auto name = BusSignalName::parse(plumi::DataFolderLock::anotherCopyStarted);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->interface, "com.velunor.tamboro");
    EXPECT_EQ(name->member, "anotherCopyStarted");
    EXPECT_EQ(name->objectPath, "/com/velunor/tamboro");
    // The cases cover a missing dot, empty parts at the start, end and middle, a dash in the
    // member, and an interface part that starts with a digit.
    for (const char* bad : {"", "nodots", ".leading", "trailing.", "a..b", "com.velunor.tamboro.has-dash", "com.1x.y"})
        EXPECT_FALSE(BusSignalName::parse(bad)) << bad;
}

TEST(BusSignal, ARunningCopyHearsOnlyItsOwnFolder) {
    SHELL_NEEDS_BUS();
    const std::string name(plumi::DataFolderLock::anotherCopyStarted);
    int mine = 0;
    std::vector<std::vector<std::string>> other;
    BusSignalListener listener(name, "/home/ada/.local/share/Tamboro", [&] { ++mine; });
    BusSignalListener elsewhere(name, "/tmp/other copy",
                                [&](const std::vector<std::string>& extra) { other.push_back(extra); });
    ASSERT_TRUE(listener.listening());

    EXPECT_TRUE(postBusSignal(name, "/home/ada/.local/share/Tamboro"));
    EXPECT_TRUE(postBusSignal(name, "/home/ada/.local/share/Tamboro/"));  // another text, another folder
    EXPECT_TRUE(postBusSignal(name, "/home/ada/.local/share"));
    // The signals come in the order sent: once the last is heard, a wrong
    // one would have been heard before it.
    const std::vector<std::string> sentinel{"--sentinel"};
    EXPECT_TRUE(postBusSignal(name, "/tmp/other copy", sentinel));
    EXPECT_TRUE(spinUntil([&] { return !other.empty() && other.back() == sentinel; }));
    // Of the four posts only the first matches this folder's text exactly; the parent folder and
    // the trailing slash do not count.
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(other, std::vector<std::vector<std::string>>{sentinel});
}

TEST(BusSignal, APathThatIsNotUtf8IsMendedAlikeOnBothSides) {
    SHELL_NEEDS_BUS();
    const std::string name(plumi::DataFolderLock::anotherCopyStarted);
    // In UTF-8 the byte E9 opens a three-byte sequence, so at the end of a string it is invalid,
    // and D-Bus strings must be valid UTF-8.
    const std::string latin1Folder = "/data/caf\xE9";  // a byte path from an older locale
    EXPECT_NE(busText(latin1Folder), latin1Folder);
    EXPECT_EQ(busText("/data/caf\u00E9"), "/data/caf\u00E9");
    int heard = 0;
    BusSignalListener listener(name, latin1Folder, [&] { ++heard; });
    // Both sides get the raw bytes. If only one of them mended the path, the two texts would
    // differ and the signal would go unheard.
    EXPECT_TRUE(postBusSignal(name, latin1Folder));
    EXPECT_TRUE(spinUntil([&] { return heard == 1; }));
}

TEST(BusSignal, ASignalOfTheSameNameInAnotherShapeIsIgnored) {
    SHELL_NEEDS_BUS();
    const std::string name(plumi::DataFolderLock::anotherCopyStarted);
    int heard = 0;
    bool after = false;
    BusSignalListener listener(name, "/data", [&] { ++heard; });
    BusSignalListener sentinel(name, "/sentinel", [&](const std::vector<std::string>& extra) {
        // Once set, the flag stays set, whatever signal comes later.
        after = after || extra == std::vector<std::string>{"--sentinel"};
    });
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    ASSERT_NE(bus, nullptr);
    // Path, interface, member and folder all match the first listener, so only the integer in
    // second place can make it ignore this signal.
    g_dbus_connection_emit_signal(bus, nullptr, "/com/velunor/tamboro", "com.velunor.tamboro", "anotherCopyStarted",
                                  g_variant_new("(si)", "/data", 7), nullptr);
    // Emitting only queues the message; the flush gets it written out before the sentinel is
    // posted.
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    // A signal of the right shape after it, on the same bus: once it is
    // heard, the one before it would have been.
    EXPECT_TRUE(postBusSignal(name, "/sentinel", {"--sentinel"}));
    EXPECT_TRUE(spinUntil([&] { return after; }));
    EXPECT_EQ(heard, 0);
}

// A second start hands its start options to the running copy; a signal of
// the folder alone carries none.
TEST(BusSignal, TheStartOptionsTravelWithTheFolder) {
    SHELL_NEEDS_BUS();
    const std::string name(plumi::DataFolderLock::anotherCopyStarted);
    std::vector<std::vector<std::string>> heard;
    BusSignalListener listener(name, "/data", [&](const std::vector<std::string>& extra) { heard.push_back(extra); });
    EXPECT_TRUE(postBusSignal(name, "/data", {"--open-settings", "--demo-break"}));
    EXPECT_TRUE(postBusSignal(name, "/data"));
    EXPECT_TRUE(postBusSignal(name, "/elsewhere", {"--open-settings"}));
    EXPECT_TRUE(postBusSignal(name, "/data", {"--sentinel"}));
    const std::vector<std::string> sentinel{"--sentinel"};
    EXPECT_TRUE(spinUntil([&] { return !heard.empty() && heard.back() == sentinel; }));
    // Four posts less the one for the other folder leave three. This is an assertion because the
    // lines below index into the list.
    ASSERT_EQ(heard.size(), 3u) << "the signal for another folder was heard";
    EXPECT_EQ(heard[0], (std::vector<std::string>{"--open-settings", "--demo-break"}));
    // A post without options still calls the listener, with an empty list.
    EXPECT_TRUE(heard[1].empty());
}
