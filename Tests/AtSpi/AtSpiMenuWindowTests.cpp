// The popover's menu where no panel shows the app's item: this session has
// no StatusNotifier watcher and no XEmbed tray, so a second start opens the
// popover as a window of its own. Driven with the real keyboard (XTest) and
// through the accessibility tree, as a user and a screen reader reach it.

#include <chrono>
#include <fcntl.h>

#include "AtSpi/AtSpiFinding.hpp"

using namespace atspitest;

namespace {

class Keys {
public:
    Keys() : display_(XOpenDisplay(nullptr)) {}
    ~Keys() {
        if (window_ != 0) XDestroyWindow(display_, window_);
        if (display_) XCloseDisplay(display_);
    }
    Keys(const Keys&) = delete;
    Keys& operator=(const Keys&) = delete;
    bool ready() const { return display_ != nullptr; }
    void press(KeySym symbol) {
        const KeyCode code = XKeysymToKeycode(display_, symbol);
        XTestFakeKeyEvent(display_, code, True, 0);
        XTestFakeKeyEvent(display_, code, False, 0);
        XSync(display_, False);
    }
    int screenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }
    // Another app's window takes the keyboard focus.
    void focusAnotherWindow() {
        if (window_ == 0) {
            window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 500, 200, 100, 0, 0, 0);
            XMapWindow(display_, window_);
            XSync(display_, False);
            waitFor(
                [&] {
                    XWindowAttributes a{};
                    XGetWindowAttributes(display_, window_, &a);
                    return a.map_state == IsViewable;
                },
                5);
        }
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }

private:
    Display* display_;
    Window window_ = 0;
};

// A second start on the app's data folder: its exit status and what it printed.
struct SecondStart {
    int status = -1;
    std::string out;
};

SecondStart startAgain(const App& app) {
    SecondStart result;
    int pipes[2];
    if (::pipe(pipes) != 0) return result;
    std::vector<std::string> arguments{TAMBORO_EXECUTABLE};
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("PLUMI_DATA_DIR=", 0) != 0 && entry.rfind(innerVariable, 0) != 0) environment.push_back(entry);
    }
    environment.push_back("PLUMI_DATA_DIR=" + app.folder().string());
    environment.push_back("XDG_DATA_HOME=" + (app.folder() / "xdg").string());
    std::vector<char*> argv, envp;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipes[0]);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipes[1]);
    if (spawned != 0) {
        ::close(pipes[0]);
        return result;
    }
    ::fcntl(pipes[0], F_SETFL, O_NONBLOCK);
    int status = 0;
    bool ended = false;
    const auto readSome = [&] {
        char buffer[512];
        ssize_t n = 0;
        while ((n = ::read(pipes[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, std::size_t(n));
    };
    waitFor(
        [&] {
            readSome();
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            return ended;
        },
        30);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    readSome();
    ::close(pipes[0]);
    if (ended && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

bool menuWindowShows(const Node& root) { return named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "More").has_value(); }

// Starts the app again until its menu shows: the running copy's listener
// reaches the bus a moment after its launch. Every start leaves quietly.
bool openMenuWindow(const App& app, const Node& root) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const SecondStart second = startAgain(app);
        EXPECT_EQ(second.status, 0);
        EXPECT_EQ(second.out, "") << "a second start that opens the menu has nothing to say";
        if (waitFor([&] { return menuWindowShows(root); }, 8)) return true;
    }
    return false;
}

std::optional<Node> focusedControl(const std::vector<Node>& nodes) {
    for (const Node& n : nodes)
        if (n.has(ATSPI_STATE_FOCUSED) && n.has(ATSPI_STATE_SHOWING) && pressable(n)) return n;
    return std::nullopt;
}

bool tabTo(Keys& keys, const Node& root, const std::string& name) {
    for (int i = 0; i < 40; ++i) {
        if (auto focused = focusedControl(everything(root)); focused && focused->name() == name) return true;
        keys.press(XK_Tab);
        waitFor([] { return false; }, 0.15);
    }
    return false;
}

std::string focusedEntry(const Node& root) {
    for (const Node& n : withRole(everything(root), ATSPI_ROLE_MENU_ITEM))
        if (n.has(ATSPI_STATE_FOCUSED)) return n.name();
    return {};
}

bool menuShows(const Node& root) { return !withRole(everything(root), ATSPI_ROLE_MENU_ITEM).empty(); }

// What a screen reader hears of the focus: the names of the elements told
// as taking it, in order.
class FocusHeard {
public:
    FocusHeard()
        : listener_(atspi_event_listener_new(
              +[](AtspiEvent* event, void* self) {
                  auto* heard = static_cast<FocusHeard*>(self);
                  if (event->detail1 == 1 && event->source)
                      heard->sources_.push_back(Node::adopt(ATSPI_ACCESSIBLE(g_object_ref(event->source))));
                  g_boxed_free(ATSPI_TYPE_EVENT, event);
              },
              this, nullptr)) {
        atspi_event_listener_register(listener_, "object:state-changed:focused", nullptr);
    }
    ~FocusHeard() {
        atspi_event_listener_deregister(listener_, "object:state-changed:focused", nullptr);
        g_object_unref(listener_);
    }
    FocusHeard(const FocusHeard&) = delete;
    FocusHeard& operator=(const FocusHeard&) = delete;

    std::size_t mark() const { return sources_.size(); }
    // Whether an element named `name` with `role` was told since `from`
    // (read after the events came: a call from inside their dispatch waits
    // for itself).
    bool told(std::size_t from, const std::string& name, AtspiRole role) const {
        for (std::size_t i = from; i < sources_.size(); ++i)
            if (sources_[i].role() == role && sources_[i].name() == name) return true;
        return false;
    }

private:
    AtspiEventListener* listener_;
    std::vector<Node> sources_;
};

}  // namespace

TEST(AtSpiMenuWindow, WithoutATrayASecondStartOpensTheMenuWhoseCommandsWork) {
    ATSPI_IN_SESSION(320);
    start();
    Keys keys;
    ASSERT_TRUE(keys.ready());
    App app({});
    Node root = applicationOf(app, 60);
    ASSERT_TRUE(root);
    ASSERT_TRUE(openMenuWindow(app, root)) << "a second start opened no menu";
    // Near the top right of the screen, as a panel's menu would be.
    const auto more = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "More");
    ASSERT_TRUE(more);
    const auto where = more->extents();
    ASSERT_TRUE(where);
    EXPECT_GT(where->x, keys.screenWidth() / 2) << "the menu is not near the top right";
    EXPECT_LT(where->y, 700);

    // Pause for 30 minutes with the keyboard. The menu opened from the
    // keyboard is called what its button is, and its highlighted entry is told.
    FocusHeard heard;
    ASSERT_TRUE(tabTo(keys, root, "Pause")) << "Tab never reached \"Pause\": the window has not the keyboard";
    std::size_t mark = heard.mark();
    keys.press(XK_Return);
    ASSERT_TRUE(waitFor([&] { return !focusedEntry(root).empty(); }, 10)) << "the pause menu did not open";
    const std::string highlighted = focusedEntry(root);
    EXPECT_TRUE(waitFor([&] { return heard.told(mark, highlighted, ATSPI_ROLE_MENU_ITEM); }, 5))
        << "the highlighted entry \"" << highlighted << "\" was not told";
    {
        const auto entry = named(everything(root), ATSPI_ROLE_MENU_ITEM, highlighted);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->parent().role(), ATSPI_ROLE_MENU);
        EXPECT_EQ(entry->parent().name(), "Pause") << "the menu does not carry its button's name";
    }
    keys.press(XK_3);
    ASSERT_TRUE(waitFor([&] { return focusedEntry(root) == "30 minutes"; }, 10));
    mark = heard.mark();
    keys.press(XK_Return);
    ASSERT_TRUE(waitFor([&] { return named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Resume now").has_value(); }, 10))
        << "Return on \"30 minutes\" did not pause";
    EXPECT_FALSE(menuShows(root));
    // "Pause" went with the choice: the focus is on the nearest control
    // still shown, and a screen reader hears where.
    std::optional<Node> focused;
    ASSERT_TRUE(waitFor(
        [&] {
            focused = focusedControl(everything(root));
            return focused && focused->name() != "Pause";
        },
        10))
        << "after the choice nothing has the focus";
    EXPECT_FALSE(focused->name().empty());
    EXPECT_TRUE(waitFor([&] { return heard.told(mark, focused->name(), focused->role()); }, 5))
        << "the focus on \"" << focused->name() << "\" was not told";

    // "Resume now" through the tree: the focus again lands on a control shown.
    const auto resume = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Resume now");
    ASSERT_TRUE(resume);
    mark = heard.mark();
    ASSERT_TRUE(resume->press());
    ASSERT_TRUE(waitFor([&] { return !named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Resume now"); }, 10))
        << "\"Resume now\" did not resume";
    ASSERT_TRUE(waitFor(
        [&] {
            focused = focusedControl(everything(root));
            return focused.has_value();
        },
        10))
        << "after \"Resume now\" nothing has the focus";
    EXPECT_TRUE(waitFor([&] { return heard.told(mark, focused->name(), focused->role()); }, 5))
        << "the focus on \"" << focused->name() << "\" was not told";

    // Escape closes the window; losing the focus does too.
    keys.press(XK_Escape);
    EXPECT_TRUE(waitFor([&] { return !menuWindowShows(root); }, 10)) << "Escape left the menu window open";
    ASSERT_TRUE(openMenuWindow(app, root));
    // The window takes the keyboard once it shows: only then can it lose it.
    ASSERT_TRUE(waitFor([&] { return focusedControl(everything(root)).has_value(); }, 10))
        << "the menu window never took the keyboard";
    // As a user clicks elsewhere again when a click came while the window was
    // still taking the keyboard (its hold ends a moment after it shows).
    auto lastMove = std::chrono::steady_clock::now();
    keys.focusAnotherWindow();
    EXPECT_TRUE(waitFor(
        [&] {
            if (std::chrono::steady_clock::now() - lastMove > std::chrono::seconds(2)) {
                keys.focusAnotherWindow();
                lastMove = std::chrono::steady_clock::now();
            }
            return !menuWindowShows(root);
        },
        15))
        << "the menu window stayed when it lost the focus";

    // Quit with the keyboard: More, then its last entry.
    ASSERT_TRUE(openMenuWindow(app, root));
    ASSERT_TRUE(tabTo(keys, root, "More"));
    keys.press(XK_Return);
    ASSERT_TRUE(waitFor([&] { return menuShows(root); }, 10));
    keys.press(XK_End);
    ASSERT_TRUE(waitFor([&] { return focusedEntry(root) == "Quit Tamboro"; }, 10));
    keys.press(XK_Return);
    EXPECT_TRUE(waitFor([&] { return !app.running(); }, 20)) << "\"Quit Tamboro\" did not quit";
}

TEST(AtSpiMenuWindow, WithoutATrayABreakStartsFromTheMenuWindowThroughTheTree) {
    ATSPI_IN_SESSION(240);
    start();
    Keys keys;
    ASSERT_TRUE(keys.ready());
    App app({});
    Node root = applicationOf(app, 60);
    ASSERT_TRUE(root);
    ASSERT_TRUE(openMenuWindow(app, root)) << "a second start opened no menu";
    const auto breakNow = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Break now");
    ASSERT_TRUE(breakNow);
    ASSERT_TRUE(breakNow->press());
    EXPECT_TRUE(waitFor([&] { return !menuWindowShows(root); }, 10)) << "the menu stayed over the break";
    EXPECT_TRUE(waitFor(
        [&] {
            for (const Node& n : withRole(everything(root), ATSPI_ROLE_TIMER))
                if (n.has(ATSPI_STATE_SHOWING)) return true;
            return false;
        },
        20))
        << "no break started";
}
