#include <glib.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Image.hpp"
#include "Support/TempFolder.hpp"
#include "Tamboro/System/Login/AutostartLoginItem.hpp"

// The install as a user makes it, checked from the outside: the installed or
// unpacked copy runs with the source and build trees hidden behind empty
// folders (a private mount namespace), so whatever it draws it found in its
// own prefix.

namespace fs = std::filesystem;
using plumi::platform::Image;

namespace {

const std::string appId = TAMBORO_APP_ID;
const fs::path sourceFolder = TAMBORO_SOURCE_FOLDER;
const fs::path buildFolder = TAMBORO_BUILD_FOLDER;
const int iconSides[] = {16, 24, 32, 48, 64, 128, 256, 512};
const int traySides[] = {16, 22, 24, 32, 48};

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
    bool ok() const { return status == 0; }
};

std::ostream& operator<<(std::ostream& o, const Outcome& run) {
    return o << "status " << run.status << "\n--- stdout\n" << run.out << "\n--- stderr\n" << run.err;
}

// Runs an argument vector (found on PATH) with `environment` added to this
// process's environment, and waits for it.
Outcome run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment = {}) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    gchar** env = g_get_environ();
    for (const auto& [name, value] : environment) env = g_environ_setenv(env, name.c_str(), value.c_str(), TRUE);
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint wait = 0;
    GError* error = nullptr;
    Outcome result;
    if (g_spawn_sync(nullptr, args.data(), env, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err, &wait, &error)) {
        result.status = g_spawn_check_wait_status(wait, nullptr) ? 0 : (WIFEXITED(wait) ? WEXITSTATUS(wait) : 128);
        result.out = out ? out : "";
        result.err = err ? err : "";
    } else {
        result.err = error->message;
        g_error_free(error);
    }
    g_free(out);
    g_free(err);
    g_strfreev(env);
    return result;
}

// Runs `argv` in a private mount namespace (no root needed) where the source
// and build trees are empty folders, with HOME and the XDG folders in `home`.
Outcome runBlind(const std::vector<std::string>& argv, const fs::path& home) {
    std::vector<std::string> wrapped{
        "unshare",
        "--map-root-user",
        "--mount",
        "--",
        "/bin/sh",
        "-c",
        "while [ \"$1\" != -- ]; do\n"
        "  if [ -d \"$1\" ]; then mount -t tmpfs -o size=1m tamboro-hidden \"$1\" || exit 97; fi\n"
        "  shift\n"
        "done\n"
        "shift\n"
        "exec \"$@\"",
        "sh",
        sourceFolder.string(),
        buildFolder.string(),
        "--"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    fs::create_directories(home);
    return run(wrapped, {{"HOME", home.string()},
                         {"XDG_CONFIG_HOME", (home / ".config").string()},
                         {"XDG_DATA_HOME", (home / ".local/share").string()},
                         {"XDG_CACHE_HOME", (home / ".cache").string()}});
}

std::string text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool inside(const fs::path& path, const fs::path& folder) {
    const auto p = fs::weakly_canonical(path).string() + "/";
    const auto f = fs::weakly_canonical(folder).string() + "/";
    return p.starts_with(f);
}

std::optional<std::vector<std::uint8_t>> pixels(const fs::path& file) {
    auto image = Image::readPNG(file);
    if (!image) return std::nullopt;
    return image->premultipliedRGBA();
}

// The foot of the menu still that `--render-previews` writes: today's
// figures and the crew row in text, with the crew and settings symbols. The
// rest of the still shows the day's mascot, which changes from run to run;
// this part is the same in every run that has the same fonts and symbols.
std::vector<std::uint8_t> menuFoot(const fs::path& stills) {
    const auto image = Image::readPNG(stills / "menu.png");
    if (!image) return {};
    const auto all = image->premultipliedRGBA();
    const std::size_t row = 4 * static_cast<std::size_t>(image->width());
    return {all.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(image->height() * 0.7)),
            all.end()};
}

// Renders the stills with the executable under `prefix`, with the trees
// hidden; answers the menu's foot.
std::vector<std::uint8_t> renderBlind(const fs::path& prefix, const fs::path& root, const std::string& name) {
    const fs::path out = root / (name + "-stills");
    const Outcome r = runBlind({(prefix / "bin/tamboro").string(), "--render-previews", out.string()},
                               root / (name + "-home"));
    EXPECT_TRUE(r.ok()) << r;
    return menuFoot(out);
}

// The build tree's own executable: what the right fonts and symbols give.
const std::vector<std::uint8_t>& referenceFoot(const fs::path& root) {
    static const auto made = [&] {
        const fs::path out = root / "reference-stills";
        const Outcome r = run({TAMBORO_EXECUTABLE, "--render-previews", out.string()});
        EXPECT_TRUE(r.ok()) << r;
        return menuFoot(out);
    }();
    return made;
}

void expectRightStills(const fs::path& prefix, const fs::path& root, const std::string& name) {
    const auto& reference = referenceFoot(root);
    ASSERT_FALSE(reference.empty());
    const auto drawn = renderBlind(prefix, root, name);
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn == reference) << name << ": the menu's text and symbols differ from the build tree's";
}

// One temporary folder for a suite: the install and its copies are made
// once.
class Scratch {
public:
    Scratch() : root_(testsupport::makeTempDir("tamboro-install")) {}
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

// The command under `prefix` runs: its sound export writes the cues.
void expectRuns(const fs::path& prefix, const fs::path& root, const std::string& name) {
    const fs::path sounds = root / (name + "-sounds");
    const Outcome r = runBlind({(prefix / "bin/tamboro").string(), "--export-sounds", sounds.string()},
                               root / (name + "-home"));
    EXPECT_TRUE(r.ok()) << r;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_TRUE(fs::is_regular_file(sounds / "chime.wav")) << name;
}

class InstalledCopy : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new Scratch();
        ASSERT_FALSE(inside(scratch_->root(), sourceFolder) || inside(scratch_->root(), buildFolder))
            << "the temporary folder must lie outside the trees the test hides";
        const Outcome r = run({TAMBORO_CMAKE, "--install", buildFolder.string(), "--prefix", prefix().string()});
        ASSERT_TRUE(r.ok()) << r;
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }
    static const fs::path& root() { return scratch_->root(); }
    // A ~/.local-like prefix in a scratch home.
    static fs::path home() { return root() / "home"; }
    static fs::path prefix() { return home() / ".local"; }
    static fs::path share() { return prefix() / "share"; }

    static Scratch* scratch_;
};
Scratch* InstalledCopy::scratch_ = nullptr;

TEST_F(InstalledCopy, PutsEachFileInItsPlace) {
    EXPECT_EQ(fs::status(prefix() / "bin/tamboro").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    for (const char* font : {"Figtree.ttf", "BricolageGrotesque.ttf"})
        EXPECT_TRUE(fs::is_regular_file(share() / "tamboro/Fonts" / font)) << font;
    for (const char* symbol : {"regular/leaf.svg", "fill/leaf-fill.svg"})
        EXPECT_TRUE(fs::is_regular_file(share() / "tamboro/Symbols" / symbol)) << symbol;
    // Setup's stamps stay in the checkout.
    EXPECT_FALSE(fs::exists(share() / "tamboro/Fonts/.installed"));
    EXPECT_FALSE(fs::exists(share() / "tamboro/Symbols/.installed"));
    EXPECT_TRUE(fs::is_regular_file(share() / "applications" / (appId + ".desktop")));
    EXPECT_TRUE(fs::is_regular_file(share() / "metainfo" / (appId + ".metainfo.xml")));
    EXPECT_TRUE(fs::is_regular_file(share() / "doc/tamboro/copyright"));
    // Nothing under the prefix points back into the trees.
    for (const auto& entry : fs::recursive_directory_iterator(prefix()))
        EXPECT_FALSE(entry.is_symlink()) << entry.path();
}

TEST_F(InstalledCopy, DesktopEntryAndMetadataValidate) {
    const fs::path entry = share() / "applications" / (appId + ".desktop");
    const Outcome desktop = run({"desktop-file-validate", entry.string()});
    EXPECT_TRUE(desktop.ok() && desktop.out.empty()) << desktop;
    const Outcome appstream = run({"appstreamcli", "validate", "--no-net", "--pedantic",
                                   (share() / "metainfo" / (appId + ".metainfo.xml")).string()});
    EXPECT_TRUE(appstream.ok()) << appstream;

    // The menu entry starts the installed command and shows the installed icon.
    GKeyFile* file = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_file(file, entry.c_str(), G_KEY_FILE_NONE, nullptr));
    gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
    gchar* icon = g_key_file_get_string(file, "Desktop Entry", "Icon", nullptr);
    ASSERT_NE(exec, nullptr);
    EXPECT_EQ(std::string(exec), (prefix() / "bin/tamboro").string());
    EXPECT_EQ(std::string(icon ? icon : ""), appId);
    g_free(exec);
    g_free(icon);
    g_key_file_free(file);
}

// The installed icons are the app icon's art: at the iconset's sides they are
// the very pictures `--app-icon` writes, and every side shows the mascot on
// its tile inside transparent corners.
TEST_F(InstalledCopy, IconsAreTheAppIconsArt) {
    const fs::path iconset = root() / "app-icon";
    const Outcome r = runBlind({(prefix() / "bin/tamboro").string(), "--app-icon", iconset.string()},
                               root() / "icon-home");
    ASSERT_TRUE(r.ok()) << r;
    const std::map<int, std::string> sameAs{{16, "icon_16x16.png"},    {32, "icon_32x32.png"},
                                            {64, "icon_32x32@2x.png"}, {128, "icon_128x128.png"},
                                            {256, "icon_256x256.png"}, {512, "icon_512x512.png"}};
    for (int side : iconSides) {
        const fs::path file = share() / "icons/hicolor" / (std::to_string(side) + "x" + std::to_string(side)) / "apps" /
                              (appId + ".png");
        const auto image = Image::readPNG(file);
        ASSERT_TRUE(image) << file;
        EXPECT_EQ(image->width(), side);
        EXPECT_EQ(image->height(), side);
        if (auto same = sameAs.find(side); same != sameAs.end()) {
            EXPECT_TRUE(pixels(file) == pixels(iconset / "AppIcon.iconset" / same->second)) << side;
        }
        // Outside the tile's rounded corner: clear; the mascot's teal body
        // above its face; its dark left eye from 48 pixels up.
        EXPECT_EQ(image->pixel(0, 0).alpha, 0) << side;
        const auto body = image->pixel(side / 2, static_cast<int>(side * 0.3));
        EXPECT_EQ(body.alpha, 255) << side;
        EXPECT_GT(body.green, body.red + 20) << side;
        EXPECT_GT(body.blue, body.red + 20) << side;
        if (side >= 48) {
            const auto eye = image->pixel(static_cast<int>(side * 0.266), static_cast<int>(side * 0.48));
            EXPECT_LT(eye.red + eye.green + eye.blue, 150) << side;
        }
    }
    for (int side : traySides) {
        const fs::path file = share() / "icons/hicolor" / (std::to_string(side) + "x" + std::to_string(side)) /
                              "status" / (appId + "-tray.png");
        const auto image = Image::readPNG(file);
        ASSERT_TRUE(image) << file;
        EXPECT_EQ(image->width(), side);
        EXPECT_EQ(image->height(), side);
        // The little mascot in ink, wider than tall, centred: clear above
        // and below it, ink on the middle row.
        EXPECT_EQ(image->pixel(side / 2, 0).alpha, 0) << side;
        EXPECT_EQ(image->pixel(side / 2, side - 1).alpha, 0) << side;
        int ink = 0;
        for (int x = 0; x < side; ++x) {
            const auto p = image->pixel(x, side / 2);
            if (p.alpha == 255 && p.red < 64) ++ink;
        }
        EXPECT_GT(ink, 0) << side;
    }
}

// Copied elsewhere and run with the trees out of reach, the copy draws the
// menu's text and symbols exactly as the build tree does, and without its
// own fonts or symbols it does not: it found them in its own prefix.
TEST_F(InstalledCopy, RunsWithItsOwnResourcesAnywhere) {
    const Outcome blind = runBlind(
        {"/bin/sh", "-c", "! test -e \"$1\" && ! test -e \"$2\"", "sh", (sourceFolder / "CMakeLists.txt").string(),
         (buildFolder / "CMakeCache.txt").string()},
        root() / "blind-home");
    ASSERT_TRUE(blind.ok()) << "the trees are not hidden: " << blind;

    const fs::path moved = root() / "moved";
    fs::copy(prefix(), moved, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    expectRuns(moved, root(), "moved-run");
    expectRightStills(moved, root(), "moved");

    // Without its own fonts, or without its own symbols, the copy draws
    // something else: the checks above see both.
    const auto& reference = referenceFoot(root());
    for (const char* folder : {"Fonts", "Symbols"}) {
        const fs::path bare = root() / (std::string("without-") + folder);
        fs::copy(moved, bare, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::remove_all(bare / "share/tamboro" / folder);
        EXPECT_FALSE(renderBlind(bare, root(), bare.filename().string()) == reference)
            << "the stills do not show the " << folder;
    }
}

// Open at login for the copy in ~/.local: the autostart entry's Exec runs
// the installed command, and turning it off removes the entry.
TEST_F(InstalledCopy, LoginItemStartsTheInstalledCommand) {
    const fs::path autostart = home() / ".config/autostart";
    plumi::AutostartLoginItem item(autostart, prefix() / "bin/tamboro", [](const char* name) -> const char* {
        static const std::string h = home().string();
        return std::string(name) == "HOME" ? h.c_str() : nullptr;
    });
    ASSERT_TRUE(item.canRegister());
    ASSERT_EQ(item.set(true), std::nullopt);
    ASSERT_TRUE(item.isEnabled());

    GKeyFile* file = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_file(file, item.entryPath().c_str(), G_KEY_FILE_NONE, nullptr));
    gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
    ASSERT_NE(exec, nullptr);
    gint argc = 0;
    gchar** argv = nullptr;
    ASSERT_TRUE(g_shell_parse_argv(exec, &argc, &argv, nullptr)) << exec;
    std::vector<std::string> command(argv, argv + argc);
    g_strfreev(argv);
    g_free(exec);
    g_key_file_free(file);
    ASSERT_EQ(command.size(), 1u);
    EXPECT_EQ(fs::path(command[0]), fs::canonical(prefix() / "bin/tamboro"));
    const fs::path sounds = root() / "login-sounds";
    command.insert(command.end(), {"--export-sounds", sounds.string()});
    const Outcome r = runBlind(command, root() / "login-home");
    EXPECT_TRUE(r.ok()) << r;
    EXPECT_TRUE(fs::is_regular_file(sounds / "chime.wav"));

    EXPECT_EQ(item.set(false), std::nullopt);
    EXPECT_FALSE(fs::exists(item.entryPath()));
    EXPECT_FALSE(item.isEnabled());
}

// Installed into a prefix of its own and uninstalled with the one command
// the README gives, with the build and source trees out of reach: nothing of
// Tamboro's is left, and the desktop's shared folders and what else they
// hold stay.
TEST(LocalInstall, UninstallsWithoutTheBuildFolder) {
    const Scratch scratch;
    const fs::path prefix = scratch.root() / "home/.local";
    const fs::path others = prefix / "share/applications/other.desktop";
    fs::create_directories(others.parent_path());
    std::ofstream(others) << "[Desktop Entry]\n";
    const Outcome installed = run({TAMBORO_CMAKE, "--install", buildFolder.string(), "--prefix", prefix.string()});
    ASSERT_TRUE(installed.ok()) << installed;
    ASSERT_TRUE(fs::is_regular_file(prefix / "share/doc/tamboro-data/copyright"));

    const Outcome removed = runBlind({"sh", (prefix / "share/tamboro/uninstall.sh").string()}, scratch.root() / "home");
    ASSERT_TRUE(removed.ok()) << removed;
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(prefix))
        if (!entry.is_directory() && entry.path() != others) left.push_back(entry.path().string());
    EXPECT_EQ(left, std::vector<std::string>{});
    for (const char* own : {"share/tamboro", "share/doc/tamboro", "share/doc/tamboro-data"})
        EXPECT_FALSE(fs::exists(prefix / own)) << own;
    EXPECT_TRUE(fs::is_regular_file(others));
    EXPECT_TRUE(fs::is_directory(prefix / "share/icons/hicolor/48x48/apps")) << "shared folders stay";
}

// "Open Tamboro when I log in" is on after the welcome: uninstalling the
// copy it starts removes its entry and says so, or the session would start
// a program that is gone. Installed into a home whose name holds quotes, a
// dollar and a backtick, reached through a link, as the app's entry names
// the program by its real path.
TEST(LocalInstall, UninstallRemovesTheLoginEntryOfThisCopy) {
    const Scratch scratch;
    const fs::path real = scratch.root() / "it's \"q\" $HOME `x`";
    fs::create_directories(real);
    const fs::path home = scratch.root() / "home";
    fs::create_directory_symlink(real, home);
    const fs::path prefix = home / ".local";
    const Outcome installed = run({TAMBORO_CMAKE, "--install", buildFolder.string(), "--prefix", prefix.string()});
    ASSERT_TRUE(installed.ok()) << installed;
    const fs::path entry = home / ".config/autostart/tamboro.desktop";
    fs::create_directories(entry.parent_path());
    std::ofstream(entry) << plumi::AutostartLoginItem::entryText(fs::canonical(prefix / "bin/tamboro"));

    const Outcome removed = runBlind({"sh", (prefix / "share/tamboro/uninstall.sh").string()}, home);
    ASSERT_TRUE(removed.ok()) << removed;
    EXPECT_FALSE(fs::exists(prefix / "bin/tamboro"));
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(removed.out,
              "Removed " + entry.string() + ", which opened this copy at login.\nTamboro is uninstalled.\n");
}

// The entry goes only when it starts the copy being removed, and it is read
// as text: nothing in it ever runs, and no more of it than a real entry
// holds, so a huge one keeps the uninstall busy for no time. The script
// from the source tree, on a prefix laid out as an install leaves it.
TEST(LocalInstall, UninstallLeavesOtherLoginEntriesAndRunsNothingInThem) {
    const Scratch scratch;
    const fs::path marker = scratch.root() / "ran";
    constexpr std::uintmax_t gigabyte = std::uintmax_t{1} << 30;
    struct Case {
        const char* name;
        std::function<void(const fs::path& entry, const fs::path& program)> write;
        bool removed;
    };
    const auto text = [](const fs::path& entry, const std::string& content) { std::ofstream(entry) << content; };
    const Case cases[] = {
        {"as the app writes it",
         [&](const fs::path& e, const fs::path& p) { text(e, plumi::AutostartLoginItem::entryText(p)); }, true},
        {"written by hand, unquoted",
         [&](const fs::path& e, const fs::path& p) {
             text(e, "[Desktop Entry]\nType=Application\nName=Tamboro\nExec=" + p.string() + "\n");
         },
         true},
        {"the packaged copy",
         [&](const fs::path& e, const fs::path&) { text(e, plumi::AutostartLoginItem::entryText("/usr/bin/tamboro")); },
         false},
        {"a command around this copy",
         [&](const fs::path& e, const fs::path& p) {
             text(e, "[Desktop Entry]\nType=Application\nExec=sh -c \"touch " + marker.string() + "\" " + p.string() +
                         "\n");
         },
         false},
        {"a command substitution",
         [&](const fs::path& e, const fs::path& p) {
             text(e,
                  "[Desktop Entry]\nType=Application\nExec=\"$(touch " + marker.string() + ")" + p.string() + "\"\n");
         },
         false},
        {"this copy, outside the entry's group",
         [&](const fs::path& e, const fs::path& p) {
             text(e, "[Desktop Action x]\nExec=" + p.string() + "\n[Desktop Entry]\nExec=/usr/bin/tamboro\n");
         },
         false},
        {"a pipe in the entry's place",
         [](const fs::path& e, const fs::path&) { ASSERT_EQ(::mkfifo(e.c_str(), 0600), 0); }, false},
        // A gigabyte each, all but a few lines a hole: nothing on disk, all of
        // it to read. Only the first 64 KiB are.
        {"a gigabyte Exec line",
         [&](const fs::path& e, const fs::path& p) {
             text(e, "[Desktop Entry]\nType=Application\nExec=" + p.string());
             fs::resize_file(e, gigabyte);
         },
         false},
        {"this copy's entry, then a gigabyte, reached through a link",
         [&](const fs::path& e, const fs::path& p) {
             const fs::path far = e.parent_path().parent_path() / "elsewhere.desktop";
             text(far, plumi::AutostartLoginItem::entryText(p));
             fs::resize_file(far, gigabyte);
             fs::create_symlink(far, e);
         },
         true},
        {"this copy's Exec line after a gigabyte name",
         [&](const fs::path& e, const fs::path& p) {
             text(e, "[Desktop Entry]\nType=Application\nName=");
             fs::resize_file(e, gigabyte);
             std::ofstream(e, std::ios::app) << "\nExec=" << p.string() << "\n";
         },
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = scratch.root() / ("home" + std::to_string(++n));
        const fs::path prefix = home / ".local", own = prefix / "share/tamboro";
        fs::create_directories(prefix / "bin");
        fs::create_directories(own);
        std::ofstream(prefix / "bin/tamboro") << "#!/bin/sh\n";
        fs::copy_file(sourceFolder / "Packaging/uninstall.sh", own / "uninstall.sh");
        std::ofstream(own / "installed.txt")
            << "f " << (prefix / "bin/tamboro").string() << "\nf " << (own / "uninstall.sh").string() << "\nf "
            << (own / "installed.txt").string() << "\nd " << own.string() << "\n";
        const fs::path entry = home / ".config/autostart/tamboro.desktop";
        fs::create_directories(entry.parent_path());
        c.write(entry, fs::canonical(prefix / "bin/tamboro"));

        // Bounded, so a script that reads the whole entry fails the case
        // rather than holding the suite.
        const auto start = std::chrono::steady_clock::now();
        const Outcome removed = run({"timeout", "60", "sh", (own / "uninstall.sh").string()},
                                    {{"HOME", home.string()}, {"XDG_CONFIG_HOME", (home / ".config").string()}});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(removed.ok()) << removed;
        EXPECT_LT(seconds, 10.0);
        EXPECT_FALSE(fs::exists(prefix / "bin/tamboro"));
        EXPECT_FALSE(fs::exists(own));
        EXPECT_EQ(fs::exists(fs::symlink_status(entry)), !c.removed) << removed;
        EXPECT_EQ(removed.out.find("which opened this copy at login") != std::string::npos, c.removed) << removed;
        EXPECT_FALSE(fs::exists(marker)) << "the entry's command ran";
    }
}

// A prefix with a % is refused before anything is copied: its menu entry
// could not be started. So is one with a line break.
TEST(LocalInstall, RefusesAPrefixNoMenuEntryCouldStart) {
    const Scratch scratch;
    for (const std::string name : {"100%", "two\nlines"}) {
        const fs::path prefix = scratch.root() / name;
        const Outcome r = run({TAMBORO_CMAKE, "--install", buildFolder.string(), "--prefix", prefix.string()});
        EXPECT_FALSE(r.ok()) << r;
        EXPECT_NE(r.err.find(name.find('%') != std::string::npos ? "holds a %" : "holds a line break"),
                  std::string::npos)
            << r;
        EXPECT_FALSE(fs::exists(prefix / "bin/tamboro")) << name;
        EXPECT_FALSE(fs::exists(prefix / "share")) << name;
    }
}

// The Debian packages, made from this build folder: their files at /usr, the
// command's Depends from its libraries, unpacked and run like the install,
// and no errors from lintian.
TEST(DebianPackage, InstallsIntoUsrAndPassesLintian) {
    const Scratch scratch;
    const fs::path& root = scratch.root();
    ASSERT_FALSE(inside(root, sourceFolder) || inside(root, buildFolder));
    const Outcome made = run({TAMBORO_CPACK, "-G", "DEB", "--config", (buildFolder / "CPackConfig.cmake").string(),
                              "-B", (root / "package").string()});
    ASSERT_TRUE(made.ok()) << made;
    const std::string app = (root / "package/tamboro_" TAMBORO_VERSION "_amd64.deb").string();
    const std::string data = (root / "package/tamboro-data_" TAMBORO_VERSION "_all.deb").string();
    ASSERT_TRUE(fs::is_regular_file(app) && fs::is_regular_file(data)) << made;

    std::string listed;
    for (const auto& deb : {app, data}) {
        const Outcome contents = run({"dpkg-deb", "-c", deb});
        ASSERT_TRUE(contents.ok()) << contents;
        listed += contents.out;
    }
    std::vector<std::string> expected{"./usr/bin/tamboro",
                                      "./usr/share/tamboro/Fonts/Figtree.ttf",
                                      "./usr/share/tamboro/Fonts/BricolageGrotesque.ttf",
                                      "./usr/share/tamboro/Symbols/regular/leaf.svg",
                                      "./usr/share/applications/" + appId + ".desktop",
                                      "./usr/share/metainfo/" + appId + ".metainfo.xml",
                                      "./usr/share/doc/tamboro/copyright",
                                      "./usr/share/doc/tamboro/changelog.gz",
                                      "./usr/share/doc/tamboro-data/copyright"};
    for (int side : iconSides)
        expected.push_back("./usr/share/icons/hicolor/" + std::to_string(side) + "x" + std::to_string(side) + "/apps/" +
                           appId + ".png");
    for (const auto& path : expected) EXPECT_NE(listed.find(" " + path + "\n"), std::string::npos) << path;
    EXPECT_EQ(listed.find(" ./usr/local/"), std::string::npos);
    EXPECT_EQ(listed.find("uninstall"), std::string::npos) << "the package manager removes the packages";
    EXPECT_EQ(listed.find("/.installed"), std::string::npos);

    const Outcome depends = run({"dpkg-deb", "-f", app, "Depends"});
    ASSERT_TRUE(depends.ok()) << depends;
    const std::string dataPackage = "tamboro-data (= " TAMBORO_VERSION ")";
    for (const char* package :
         {dataPackage.c_str(), "libc6", "libgtk-3-0", "libcairo2", "libpango-1.0-0", "librsvg2-2", "libpulse0"})
        EXPECT_NE(depends.out.find(package), std::string::npos) << package << " in " << depends.out;

    const fs::path unpacked = root / "unpacked";
    for (const auto& deb : {app, data}) {
        const Outcome extracted = run({"dpkg-deb", "-x", deb, unpacked.string()});
        ASSERT_TRUE(extracted.ok()) << extracted;
    }
    // The menu entry names the command where the package puts it.
    EXPECT_NE(text(unpacked / "usr/share/applications" / (appId + ".desktop")).find("\nExec=/usr/bin/tamboro\n"),
              std::string::npos);
    expectRuns(unpacked / "usr", root, "unpacked-run");
    expectRightStills(unpacked / "usr", root, "unpacked");

    // Errors fail the packages; the README names the warning left.
    const Outcome lintian = run({"lintian", "--fail-on", "error", "--tag-display-limit", "0", app, data});
    EXPECT_TRUE(lintian.ok()) << lintian;
    EXPECT_EQ(lintian.out.find("\nE: "), std::string::npos) << lintian;
    EXPECT_FALSE(lintian.out.starts_with("E: ")) << lintian;
}

}  // namespace
