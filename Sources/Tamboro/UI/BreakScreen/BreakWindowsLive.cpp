// The break screen on the real display: one borderless, always-on-top GTK
// window per covered screen.

#include <gtk/gtk.h>

#include <utility>

#include "Platform/Host/HostWindow.hpp"
#include "Platform/Host/ScreenSpace.hpp"
#include "Platform/Shell/GLibScheduler.hpp"
#include "Platform/Shell/KeyboardGrab.hpp"
#include "Platform/Shell/ScreenCover.hpp"
#include "Platform/Shell/SwayPlacement.hpp"
#include "Platform/Shell/WindowFocus.hpp"
#include "Platform/Shell/WindowStacking.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Tamboro/App/BreakModel.hpp"
#include "Tamboro/UI/BreakScreen/BreakOverlayController.hpp"
#include "Tamboro/UI/BreakScreen/ScreenUnderPointer.hpp"
#include "Tamboro/UI/BreakScreen/SeeThroughWindow.hpp"

namespace plumi {
namespace {

class HostBreakWindow final : public BreakWindow {
public:
    HostBreakWindow(const platform::Screen& screen, bool primary, const BreakView& view,
                    std::function<bool(std::uint32_t)> keys, platform::ViewResources& resources)
        : host_(
              options(screen, primary), [view] { return view.body(); }, resources),
          resources_(resources), view_(view), primary_(primary), screen_(screen) {
        host_.setFrame(screen.frame);
        host_.setAlpha(1.0);
        // The system's look like every other window (Reduce Motion drops the
        // reveal's crouch and confetti), always in the dark scheme.
        // Where a compositor runs, the window's own opacity carries the
        // ground's fade while nothing else shows.
        const platform::Environment look = seeThrough_.look(
            platform::withSystemLook(platform::Environment{}, platform::SystemLook::current())
                .with(platform::colorSchemeKey, platform::ColorScheme::dark)
                .with(windowFadesGroundKey, host_.isComposited()));
        reduceMotion_ = look[platform::reduceMotionKey];
        host_.setEnvironment(look);
        if (host_.isComposited())
            host_.setDrawnHandler([this] {
                fadeWithGround();
                seeThrough_.drawn(host_.lastLayout());
            });
        host_.setKeyHandler([keys = std::move(keys)](const platform::KeyEvent& key) { return keys(key.keyval); });
    }

    ~HostBreakWindow() override {
        if (swayMapWatch_ != 0) g_signal_handler_disconnect(host_.widget(), swayMapWatch_);
        setSwayPlacing(false);
    }
    HostBreakWindow(const HostBreakWindow&) = delete;
    HostBreakWindow& operator=(const HostBreakWindow&) = delete;

    void show(bool takesKeyboard) override {
        nameWindow();
        // Faded as the first frame will be, before it maps.
        if (host_.isComposited()) fadeWithGround(resources_.clock().now());
        // Full screen on its own monitor, asked before it maps: most window
        // managers stack full-screen windows above keep-above ones, and one
        // left to choose may put every break window on the pointer's monitor.
        // KWin also keeps another app's full-screen window above ours on a
        // monitor without the active window: `stayAbove` answers that.
        platform::fullScreenOn(host_.widget(), platform::currentScreenSpace().toDown(screen_.frame));
        host_.show();
        GtkWindow* window = GTK_WINDOW(host_.widget());
        // Notes wait under the break until its exit begins.
        if (!cover_) cover_ = platform::ScreenCover::raise();
        platform::raiseToTop(host_.widget());
        if (takesKeyboard) gtk_window_present(window);
        // The primary window takes the keyboard while the break runs, so
        // Return and Esc reach it under any window manager.
        if (primary_ && !grab_) grab_ = std::make_unique<platform::KeyboardGrab>(host_.widget());
        // Some window managers make a new window active only when a pager
        // asks, others not at all.
        if (takesKeyboard && !focus_) {
            focus_ = std::make_unique<platform::WindowFocus>(host_.widget());
            if (focusLost_) focus_->watchLoss(focusLost_);
        }
        placeOnSway();
        host_.invalidate();
    }
    void hide() override {
        cover_.reset();
        swayPlacing_.reset();
        setSwayPlacing(false);
        focus_.reset();
        grab_.reset();
        host_.hide();
    }
    bool holdsFocus() const override { return focus_ && focus_->held(); }
    void takeFocus() override {
        if (focus_) focus_->take();
    }
    bool watchFocus(std::function<void()> lost) override {
        focusLost_ = std::move(lost);
        return focus_ && focus_->watchLoss(focusLost_);
    }
    void ignoreMouse() override {
        host_.setClickThrough(true);
        cover_.reset();
    }
    bool isVisible() const override { return host_.isVisible(); }
    // What the server stacks above the window, not the window's own flag:
    // a full-screen app raised over it hides it whatever GTK thinks.
    bool occlusionVisible() const override { return platform::seenOnServer(host_.widget()); }
    // Through Xwayland the server knows none of the compositor's own
    // windows: KWin and sway are asked (off the main loop, which goes on
    // drawing meanwhile), others cannot be.
    bool coverKnown() const override { return !platform::onXwayland(gtk_widget_get_display(host_.widget())); }
    bool onActiveSpace() const override { return platform::onCurrentWorkspace(host_.widget()); }
    void askSight(std::function<void(BreakWindowSight)> answer) override {
        // A compositor shows a window only from its first frame on, whatever
        // its stacking says: until one is drawn (for a second at most) the
        // window is not asked about, and without one it is not seen.
        // Nor while sway is still moving it to its output: asked then, sway
        // tells where the window stood before.
        if ((host_.lastLayout() == nullptr && firstFrameWaits_ < firstFrameChecks) ||
            (swayPlacingAny() && firstFrameWaits_ < swayPlacingChecks)) {
            ++firstFrameWaits_;
            sightWait_.after(0.05, [this, answer = std::move(answer)]() mutable { askSight(std::move(answer)); });
            return;
        }
        firstFrameWaits_ = 0;
        BreakWindowSight sight{
            .visible = isVisible(), .activeSpace = onActiveSpace(), .seen = false, .coverKnown = true};
        GtkWidget* widget = host_.widget();
        auto fromServer = [this, answer, sight](std::optional<bool> compositor) mutable {
            sight.seen = (compositor ? *compositor : occlusionVisible()) && host_.lastLayout() != nullptr &&
                         host_.alpha() > 0;
            sight.coverKnown = compositor.has_value() || coverKnown();
            answer(sight);
        };
        if (platform::onXwayland(gtk_widget_get_display(widget))) {
            asking_ = platform::seenOnKWinLater(widget, fromServer);
            if (!asking_ && platform::swayRuns())
                asking_ = platform::seenOnSwayLater(platform::x11WindowId(widget), downFrame(), fromServer);
            if (asking_) return;
        }
        fromServer(std::nullopt);
    }
    void stayAbove(BreakWindow& keyWindow) override {
        if (auto* key = dynamic_cast<HostBreakWindow*>(&keyWindow)) {
            platform::keepAboveOnKWin(host_.widget(), key->host_.widget());
            keyWindow_ = key;
        }
    }
    platform::Rect frame() const override { return host_.frame(); }
    double alpha() const override { return host_.alpha(); }
    void setAlpha(double alpha) override { host_.setAlpha(alpha); }
    void invalidate() override {
        nameWindow();
        host_.invalidate();
    }

private:
    platform::Rect downFrame() const { return platform::currentScreenSpace().toDown(screen_.frame); }

    // sway's Xwayland window manager puts every new window full screen on
    // the focused output, whatever output it asks for: sway itself is asked
    // to move it, once it knows the window, and to leave the keyboard with
    // the break's key window.
    void placeOnSway(int attempt = 0) {
        GtkWidget* widget = host_.widget();
        if (!platform::onXwayland(gtk_widget_get_display(widget)) || !platform::swayRuns()) return;
        if (!gtk_widget_get_mapped(widget)) {
            if (swayMapWatch_ == 0)
                swayMapWatch_ = g_signal_connect_swapped(widget, "map-event", G_CALLBACK(+[](HostBreakWindow* self) {
                                                             self->placeOnSway();
                                                             return FALSE;
                                                         }),
                                                         this);
            return;
        }
        GtkWidget* key = keyWindow_ != nullptr ? keyWindow_->host_.widget() : (primary_ ? widget : nullptr);
        setSwayPlacing(true);
        swayPlacing_ = platform::placeOnSway(
            platform::x11WindowId(widget), downFrame(), platform::x11WindowId(key), [this, attempt](bool placed) {
                // sway learns of a window a moment after it maps (later on a
                // busy machine).
                setSwayPlacing(!placed && attempt < swayAttempts);
                if (swayPlacingNow_) swayRetries_.after(0.1, [this, attempt] { placeOnSway(attempt + 1); });
            });
        // No sway to ask: nothing is on its way.
        if (!swayPlacing_) setSwayPlacing(false);
    }
    static constexpr int swayAttempts = 50;
    static constexpr int firstFrameChecks = 20;
    static constexpr int swayPlacingChecks = 2 * swayAttempts + 20;

    // The window's opacity for a frame at `t`: the ground's while it fades
    // alone (the view then draws it whole), otherwise none of its own.
    void fadeWithGround(Time t) {
        const auto alone = view_.stage()->groundAlone(reduceMotion_);
        const double alpha = alone && alone->contains(t)
                                 ? view_.stage()->look(BreakPart::ground(), t, reduceMotion_).opacity
                                 : 1.0;
        if (alpha != host_.alpha()) host_.setAlpha(alpha);
    }
    // After each frame, for the time it was drawn at.
    void fadeWithGround() {
        if (const platform::ViewLayout* layout = host_.lastLayout()) fadeWithGround(layout->time());
    }

    static platform::HostWindowOptions options(const platform::Screen& screen, bool primary) {
        platform::HostWindowOptions o;
        o.size = {screen.frame.width, screen.frame.height};
        o.panel = false;
        o.acceptsFocus = primary;
        o.transparent = true;
        o.opaqueBackground = platform::Color::black();
        o.level = platform::WindowLevel::screenSaver;
        o.allWorkspaces = true;
        o.identifier = primary ? "break-screen" : "break-screen-other";
        return o;
    }

    // Screen readers call the window by the break's title.
    void nameWindow() {
        std::string title = view_.windowTitle();
        if (title == title_) return;
        title_ = std::move(title);
        host_.setTitle(title_);
    }

    platform::HostWindow host_;
    SeeThroughWindow seeThrough_{host_};
    platform::ViewResources& resources_;
    BreakView view_;
    bool reduceMotion_ = false;
    HostBreakWindow* keyWindow_ = nullptr;  // the build's key window, when this is another
    gulong swayMapWatch_ = 0;
    platform::GLibScheduler swayRetries_;
    std::shared_ptr<void> swayPlacing_;
    bool swayPlacingNow_ = false;
    // Windows sway is still moving: one moved beside another changes what
    // sway shows of both.
    static inline int swayPlacings_ = 0;
    static bool swayPlacingAny() { return swayPlacings_ > 0; }
    void setSwayPlacing(bool now) {
        if (now != swayPlacingNow_) swayPlacings_ += now ? 1 : -1;
        swayPlacingNow_ = now;
    }
    std::shared_ptr<void> asking_;
    std::shared_ptr<void> cover_;
    platform::GLibScheduler sightWait_;
    int firstFrameWaits_ = 0;
    std::string title_;
    bool primary_;
    platform::Screen screen_;
    std::function<void()> focusLost_;
    // Declared after the window: released before it goes.
    std::unique_ptr<platform::KeyboardGrab> grab_;
    std::unique_ptr<platform::WindowFocus> focus_;
};

// Calls back while the token lives whenever monitors come, go or change.
std::shared_ptr<void> observeMonitors(std::function<void()> changed) {
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr) return std::make_shared<int>(0);
    auto callback = std::make_shared<std::function<void()>>(std::move(changed));
    const gulong monitors = g_signal_connect_swapped(
        screen, "monitors-changed", G_CALLBACK(+[](std::function<void()>* f) { (*f)(); }), callback.get());
    const gulong size = g_signal_connect_swapped(screen, "size-changed",
                                                 G_CALLBACK(+[](std::function<void()>* f) { (*f)(); }), callback.get());
    return std::shared_ptr<void>(callback.get(), [screen, monitors, size, callback](void*) {
        g_signal_handler_disconnect(screen, monitors);
        g_signal_handler_disconnect(screen, size);
    });
}

}  // namespace

BreakScreenDisplay BreakOverlayController::liveDisplay(platform::ViewResources& resources) {
    BreakScreenDisplay display;
    display.screens = [] { return platform::currentScreens(); };
    display.pointerUnknown = pointerUnknown;
    display.pointer = currentPointer;
    // Where Xwayland cannot see the pointer, the compositor may say where it is.
    display.askPointer = askCompositorPointer;
    display.makeWindow = [&resources](const platform::Screen& screen, bool primary, const BreakView& view,
                                      std::function<bool(std::uint32_t)> keys) -> std::unique_ptr<BreakWindow> {
        return std::make_unique<HostBreakWindow>(screen, primary, view, std::move(keys), resources);
    };
    display.observeScreens = observeMonitors;
    return display;
}

std::unique_ptr<BreakOverlayController> BreakOverlayController::live(BreakModel& model,
                                                                     platform::ViewResources& resources,
                                                                     std::function<void()> lockScreen) {
    Setup setup;
    setup.display = liveDisplay(resources);
    setup.scheduler = std::make_shared<platform::GLibScheduler>();
    setup.clock = model.clock();
    setup.viewOptions.lockScreen = std::move(lockScreen);
    return std::make_unique<BreakOverlayController>(model, std::move(setup));
}

}  // namespace plumi
