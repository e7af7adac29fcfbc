#include "Support/TempFolder.hpp"
#include <gtest/gtest.h>

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Tamboro/System/Login/AutostartLoginItem.hpp"

using namespace plumi;
namespace fs = std::filesystem;

namespace {

struct Home {
    fs::path root;
    std::map<std::string, std::string> env;
    Home() {
        root = testsupport::makeTempDir("tamboro-home");
        env["HOME"] = root.string();
    }
    ~Home() { fs::remove_all(root); }
    fs::path program(const std::string& relative) {
        const auto path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/true\n";
        return path;
    }
    AutostartLoginItem item(const fs::path& executable) {
        return AutostartLoginItem(root / ".config/autostart", executable, [this](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
    }
    std::string entry() {
        std::ifstream in(root / ".config/autostart/tamboro.desktop");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

}  // namespace

TEST(LoginItem, OnlyAnInstalledCopyRegisters) {
    Home home;
    auto build = home.item(home.program("src/tamboro/build/Tamboro"));
    EXPECT_FALSE(build.canRegister());
    for (bool on : {true, false}) EXPECT_EQ(build.set(on), AutostartLoginItem::refusal);
    EXPECT_FALSE(fs::exists(home.root / ".config/autostart"));

    const auto installed = home.program(".local/bin/tamboro");
    EXPECT_TRUE(home.item(installed).canRegister());
    // A package's copy under /usr (any program there stands in for it).
    EXPECT_TRUE(home.item("/usr/bin/env").canRegister());
    // Through a link that points at the installed copy.
    fs::create_symlink(installed, home.root / "tamboro-link");
    EXPECT_TRUE(home.item(home.root / "tamboro-link").canRegister());

    // A home reached through a link: the executable's resolved path lies
    // under the link's target.
    fs::create_symlink(home.root, home.root.string() + "-link");
    home.env["HOME"] = home.root.string() + "-link";
    EXPECT_TRUE(home.item(fs::path(home.root.string() + "-link") / ".local/bin/tamboro").canRegister());
    fs::remove(home.root.string() + "-link");
    home.env["HOME"] = home.root.string();

    // A scratch data folder refuses, even when the variable is empty.
    home.env["PLUMI_DATA_DIR"] = "";
    EXPECT_FALSE(home.item(installed).canRegister());
    EXPECT_EQ(home.item(installed).set(true), AutostartLoginItem::refusal);
    EXPECT_FALSE(home.item(installed).isEnabled());
}

TEST(LoginItem, WritesAndRemovesTheAutostartEntry) {
    Home home;
    auto item = home.item(home.program(".local/bin/tamboro"));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(item.set(true), std::nullopt);
    EXPECT_TRUE(item.isEnabled());
    const std::string text = home.entry();
    EXPECT_NE(text.find("[Desktop Entry]\nType=Application\nName=Tamboro\n"), std::string::npos);
    EXPECT_NE(text.find("Exec=\"" + (home.root / ".local/bin/tamboro").string() + "\"\n"), std::string::npos);
    EXPECT_EQ(fs::status(home.root / ".config/autostart/tamboro.desktop").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(item.set(false), std::nullopt);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(item.set(false), std::nullopt);  // already off
}

TEST(LoginItem, ExecQuotesWhatAShellWouldRead) {
    EXPECT_EQ(AutostartLoginItem::entryText("/opt/Tam boro/\"x\" $HOME `id` a\\b"),
              "[Desktop Entry]\nType=Application\nName=Tamboro\nComment=Break reminder\n"
              "Exec=\"/opt/Tam boro/\\\\\"x\\\\\" \\\\$HOME \\\\`id\\\\` a\\\\\\\\b\"\n"
              "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
}

TEST(LoginItem, AFailedWriteSaysWhy) {
    Home home;
    fs::create_directories(home.root / ".config");
    std::ofstream(home.root / ".config/autostart") << "not a folder";
    auto item = home.item(home.program(".local/bin/tamboro"));
    auto message = item.set(true);
    ASSERT_TRUE(message);
    EXPECT_NE(*message, AutostartLoginItem::refusal);
    EXPECT_FALSE(message->empty());
}

// What a session does with the entry: read the Exec key as a desktop-file
// string, turn "%%" back into "%" (every other "%x" is a field code the
// launcher fills in), then split it as the shell would.
TEST(LoginItem, ExecSurvivesTheLaunchersReading) {
    const char* paths[] = {
        "/usr/bin/tamboro",        "/opt/Tam boro/\"x\" $HOME `id` a\\b", "/opt/100%/tamboro", "/opt/%f%U/tamboro",
        "/opt/two\nlines/tamboro", "/opt/tab\there/cr\rhere/tamboro",
    };
    for (const char* path : paths) {
        const std::string text = AutostartLoginItem::entryText(path);
        GKeyFile* file = g_key_file_new();
        GError* error = nullptr;
        ASSERT_TRUE(g_key_file_load_from_data(file, text.c_str(), text.size(), G_KEY_FILE_NONE, &error)) << path;
        gchar** keys = g_key_file_get_keys(file, "Desktop Entry", nullptr, nullptr);
        EXPECT_EQ(g_strv_length(keys), 6u) << path;  // no key smuggled in by the path
        g_strfreev(keys);
        gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        ASSERT_NE(exec, nullptr) << path;
        std::string expanded;
        bool strayFieldCode = false;
        for (const char* c = exec; *c; ++c) {
            if (*c == '%') {
                if (c[1] != '%') strayFieldCode = true;
                ++c;
                if (!*c) break;
            }
            expanded += *c;
        }
        EXPECT_FALSE(strayFieldCode) << path;
        gint argc = 0;
        gchar** argv = nullptr;
        ASSERT_TRUE(g_shell_parse_argv(expanded.c_str(), &argc, &argv, nullptr)) << path;
        EXPECT_EQ(argc, 1) << path;
        EXPECT_STREQ(argv[0], path);
        g_strfreev(argv);
        g_free(exec);
        g_key_file_free(file);
    }
}

// The entry is written under a fresh name of its own and renamed into place:
// a link planted at the old fixed temporary name, or at the entry itself,
// never has its target written.
TEST(LoginItem, NoLinkIsFollowedWhenTheEntryIsWritten) {
    Home home;
    const fs::path folder = home.root / ".config/autostart";
    fs::create_directories(folder);
    const fs::path target = home.root / "precious";
    std::ofstream(target) << "keep me";
    fs::create_symlink(target, folder / ".tamboro.desktop.partial");
    fs::create_symlink(target, folder / "tamboro.desktop");
    auto item = home.item(home.program(".local/bin/tamboro"));
    EXPECT_EQ(item.set(true), std::nullopt);
    EXPECT_TRUE(item.isEnabled());
    std::ifstream in(target);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "keep me");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "tamboro.desktop")));
    EXPECT_NE(home.entry().find("Exec="), std::string::npos);
    // Nothing of the write stays beside the entry.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".tamboro.desktop.partial", "tamboro.desktop"}));
}

// A path launchers would refuse (a "%" reads as a field code; an entry is
// UTF-8) is refused with the reason, and the switch reads off.
TEST(LoginItem, APathLaunchersRefuseIsRefusedWithTheReason) {
    struct Case {
        const char* folder;
        const char* reason;
    };
    const Case cases[] = {
        {".local/bin/100%", AutostartLoginItem::percentInPath},
        {".local/bin/%U", AutostartLoginItem::percentInPath},
        {".local/bin/caf\xE9", AutostartLoginItem::pathNotUtf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Home home;
        auto item = home.item(home.program(std::string(c.folder) + "/tamboro"));
        EXPECT_FALSE(item.canRegister());
        EXPECT_EQ(item.unavailableReason(), c.reason);
        EXPECT_EQ(item.set(true), std::optional<std::string>(c.reason));
        EXPECT_FALSE(fs::exists(item.entryPath()));
        // An entry left from before reads as off: it would start nothing.
        fs::create_directories(item.entryPath().parent_path());
        std::ofstream(item.entryPath()) << "[Desktop Entry]\nExec=x\n";
        EXPECT_FALSE(item.isEnabled());
    }
    // A UTF-8 name beyond ASCII is fine.
    Home home;
    EXPECT_TRUE(home.item(home.program(".local/bin/caf\xC3\xA9/tamboro")).canRegister());
}
