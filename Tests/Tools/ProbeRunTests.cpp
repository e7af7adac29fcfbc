// The live-motion probe end to end: on panels that misbehave in the two ways
// it exists to catch (a mascot that keeps drawing while hidden, notes that
// jump without in-between frames) it fails and says so; as a user runs it on
// a display with a session bus it passes, writes its frames and leaves no
// process behind.

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "Support/Needs.hpp"
#include "Platform/Shell/GLibScheduler.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Support/HermeticBus.hpp"
#include "Support/PrivateDisplay.hpp"
#include "Support/Sanitizers.hpp"
#include "Support/TempFolder.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/Tools/Probe/LiveMotionProbe.hpp"
#include "Tamboro/UI/Notes/NoteDesk.hpp"
#include "Support/TextFiles.hpp"

extern char** environ;

namespace fs = std::filesystem;
using namespace plumi;

namespace {

plumi::Time wallNow() { return plumi::Time::fromUnix(static_cast<double>(g_get_real_time()) / 1e6); }

enum class Fault {
    keepsDrawingWhileHidden,  // draws every frame, shown or not
    jumps,                    // draws only when shown or told of a change: no frames in between
};

// A panel drawn in memory on the main loop, with one fault.
class FaultyWindow final : public PanelWindow {
public:
    FaultyWindow(platform::Size size, platform::ViewResources& resources, Fault fault)
        : size_(size), resources_(resources), fault_(fault) {
        if (fault_ == Fault::keepsDrawingWhileHidden)
            timer_ = g_timeout_add(
                16,
                +[](gpointer self) -> gboolean {
                    static_cast<FaultyWindow*>(self)->paint();
                    return G_SOURCE_CONTINUE;
                },
                this);
    }
    ~FaultyWindow() override {
        if (timer_ != 0) g_source_remove(timer_);
    }

    void setContent(std::function<platform::View()> content) override { content_ = std::move(content); }
    void invalidate() override {
        if (visible_) paint();
    }
    void setFrame(const platform::Rect& frame) override {
        origin_ = frame.origin();
        size_ = frame.size();
    }
    platform::Rect frame() const override { return {origin_.x, origin_.y, size_.width, size_.height}; }
    void setAlpha(double alpha) override { alpha_ = alpha; }
    double alpha() const override { return alpha_; }
    void setIgnoresMouse(bool ignores) override { ignoresMouse_ = ignores; }
    bool ignoresMouse() const override { return ignoresMouse_; }
    void setSharingType(SharingType type) override { sharing_ = type; }
    SharingType sharingType() const override { return sharing_; }
    void show() override {
        visible_ = true;
        paint();
    }
    void hide() override { visible_ = false; }
    bool isVisible() const override { return visible_; }
    void startFrames(std::function<void(double)>) override {}
    void stopFrames() override {}
    std::optional<platform::Rect> viewFrame(const std::string&) const override { return std::nullopt; }
    std::optional<platform::Image> lastDrawing() const override {
        if (!picture_) return std::nullopt;
        return picture_->copy();
    }

private:
    void paint() {
        if (content_) picture_ = platform::render(content_(), size_, 1, wallNow(), {}, &resources_);
    }

    platform::Size size_;
    platform::Point origin_;
    platform::ViewResources& resources_;
    Fault fault_;
    std::function<platform::View()> content_;
    std::optional<platform::Image> picture_;
    double alpha_ = 1;
    bool ignoresMouse_ = false;
    bool visible_ = false;
    SharingType sharing_ = SharingType::readOnly;
    guint timer_ = 0;
};

class FaultyDesk final : public NoteDesk {
public:
    explicit FaultyDesk(Fault fault) : fault_(fault) {}
    std::unique_ptr<PanelWindow> makeWindow(platform::Size size, const std::string&) override {
        return std::make_unique<FaultyWindow>(size, resources_, fault_);
    }
    std::vector<platform::Screen> screens() override { return {}; }
    std::optional<platform::Point> pointer() override { return std::nullopt; }
    std::optional<std::int64_t> frontmostPid() override { return std::nullopt; }
    std::vector<NudgePlacement::ListedWindow> windowList() override { return {}; }
    plumi::Time now() override { return wallNow(); }
    double monotonic() override { return static_cast<double>(g_get_monotonic_time()) / 1e6; }
    Scheduler& scheduler() override { return scheduler_; }
    bool reduceMotion() override { return false; }
    void announce(const std::string&) override {}
    std::optional<std::vector<std::string>> capturers() override { return std::nullopt; }

    platform::ViewResources& resources() { return resources_; }

private:
    Fault fault_;
    platform::ViewResources& resources_ = testsupport::sharedViewResources();
    platform::GLibScheduler scheduler_;
};

std::string lastLine(const std::string& text) {
    const auto end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const auto start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

const std::string failed = "live motion: something didn't move live (see above)";
const std::string passed =
    "live motion: every nudge lands, moves and peels, the heads-up folds into its answer, and a hidden Plumi rests, "
    "on the real clock";

using testsupport::readFile;

// The processes of session `sid`, read from /proc.
std::vector<pid_t> sessionMembers(pid_t sid) {
    std::vector<pid_t> members;
    DIR* proc = ::opendir("/proc");
    if (!proc) return members;
    while (dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        const std::string stat = readFile(fs::path("/proc") / entry->d_name / "stat");
        // Fields after the command name (which may hold spaces): state ppid pgrp session ...
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        long ppid = 0, group = 0, session = 0;
        if (fields >> state >> ppid >> group >> session && session == sid && state != "Z")
            members.push_back(static_cast<pid_t>(pid));
    }
    ::closedir(proc);
    return members;
}

struct ProbeRun {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<pid_t> leftBehind;
};

// Runs the probe as CI does, in a session of its own under dbus-run-session
// on `display`, with a bus that starts none of the machine's services; then
// waits a little for the session's processes to end and notes any that stay.
ProbeRun runProbe(const std::string& session, const std::string& display, const fs::path& root,
                  const fs::path& frames) {
    const fs::path config = testsupport::writeHermeticBusConfig(root / "bus");
    std::vector<std::string> arguments{
        session, "--config-file=" + config.string(), "--", TAMBORO_EXECUTABLE, "--live-motion-probe", frames.string()};
    const std::map<std::string, std::string> changes{{"DISPLAY", display},
                                                     {"TMPDIR", (root / "tmp").string()},
                                                     {"PLUMI_DATA_DIR", (root / "data").string()},
                                                     {"XDG_DATA_HOME", (root / "xdg").string()}};
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (!changes.count(name) && name != "DBUS_SESSION_BUS_ADDRESS" && name != "WAYLAND_DISPLAY")
            environment.push_back(entry);
    }
    for (const auto& [name, value] : changes) environment.push_back(std::string(name).append("=").append(value));

    const fs::path out = root / "stdout", err = root / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::vector<char*> argv, envp;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    ProbeRun run;
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!(run.leftBehind = sessionMembers(pid)).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Whatever stayed was started by this run: end it, one by one.
        for (pid_t stray : run.leftBehind) ::kill(stray, SIGTERM);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

}  // namespace

TEST(LiveMotionProbeRun, FailsWhenAHiddenMascotKeepsDrawing) {
    FaultyDesk desk(Fault::keepsDrawingWhileHidden);
    std::ostringstream out;
    EXPECT_FALSE(LiveMotionProbe::run(desk, desk.resources(), std::nullopt, out));
    const std::string text = out.str();
    EXPECT_NE(text.find("hidden Plumi:\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  FAIL holds still in "), std::string::npos) << text;
    EXPECT_EQ(lastLine(text), failed) << text;
}

TEST(LiveMotionProbeRun, FailsWhenNotesJumpWithoutInBetweenFrames) {
    FaultyDesk desk(Fault::jumps);
    testsupport::TempFolder root;
    std::ostringstream out;
    EXPECT_FALSE(LiveMotionProbe::run(desk, desk.resources(), root / "frames", out));
    const std::string text = out.str();
    for (const char* line :
         {"blink:\n", "sit-up:\n", "breathe:\n", "  FAIL lands through 0 in-between frames\n", "  FAIL peels through ",
          "heads-up answer:\n", "  FAIL folds through 0 in-between frames\n", "  FAIL moves in 0 of 10 frames"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(lastLine(text), failed) << text;
    // The frames are written all the same, numbered per check.
    for (const char* file : {"blink/f000.png", "sit-up/f000.png", "breathe/f000.png", "heads-up-answer/f000.png",
                             "heads-up-answer/f001.png"})
        EXPECT_TRUE(fs::exists(root / "frames" / file)) << file;
}

TEST(LiveMotionProbeRun, PassesOnAPrivateDisplayAndLeavesNothingBehind) {
    testsupport::PrivateDisplay display;
    TESTS_NEED(display.start(), "Xvfb (Debian package xvfb)");
    const auto session = testsupport::findProgram("dbus-run-session");
    TESTS_NEED(session, "dbus-run-session (Debian package dbus-bin)");
    testsupport::TempFolder root;
    fs::create_directories(root / "tmp");
    const fs::path frames = root / "out" / "nested";
    // One run's verdict: the probe's failures name no cause of the
    // machine's own (a busy machine and notes that jump both show as missing
    // in-between frames), so a second go would pass a motion that fails one
    // run in two.
    const ProbeRun run = runProbe(*session, display.name(), root.path(), frames);
    EXPECT_TRUE(run.leftBehind.empty()) << run.leftBehind.size() << " processes stayed";
    // Only a pass passes: the sanitized suite leaves this run out (see
    // Tests/Tools/CMakeLists.txt), as its frames are too slow for the probe.
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(lastLine(run.out), passed) << run.out;
    std::size_t at = 0;
    for (const char* block : {"blink:\n", "sit-up:\n", "breathe:\n", "heads-up answer:\n", "hidden Plumi:\n"}) {
        const auto found = run.out.find(block, at);
        EXPECT_NE(found, std::string::npos) << block << " in order\n" << run.out;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(run.out.find("wrote "), std::string::npos);
    for (const char* file : {"blink/f000.png", "sit-up/f000.png", "breathe/f000.png", "heads-up-answer/f000.png",
                             "heads-up-answer/f001.png"})
        EXPECT_TRUE(fs::exists(frames / file)) << file;
    // Only the four checks that save frames have folders.
    std::size_t folders = 0;
    for (const auto& entry : fs::directory_iterator(frames)) folders += entry.is_directory();
    EXPECT_EQ(folders, 4u);
    // The frame before the heads-up's answer shows the whole countdown card.
    const auto before = platform::Image::readPNG(frames / "heads-up-answer" / "f000.png");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->width(), 438);
    EXPECT_EQ(before->height(), 160);
    EXPECT_EQ(before->pixel(0, 0).alpha, 0);
    EXPECT_EQ(before->pixel(200, 80).alpha, 255);
    // Neither the user's data folder nor a scratch folder is left.
    EXPECT_FALSE(fs::exists(root / "data"));
    EXPECT_TRUE(fs::is_empty(root / "tmp"));
}
