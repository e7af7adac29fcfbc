#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Host/ScreenSpace.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/CalendarDay.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"
#include "Tamboro/App/ModelProperty.hpp"
#include "Tamboro/App/Services/Presenters.hpp"
#include "Tamboro/UI/BreakScreen/BreakStage.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"

namespace plumi {

namespace platform {
class ViewResources;
}
class BreakModel;

// What the window check finds of one break window.
struct BreakWindowSight {
    bool visible = false;     // shown, as the window itself says
    bool activeSpace = true;  // on the desktop's current workspace
    bool seen = false;        // some of it shows above every other window
    bool coverKnown = true;   // `seen` weighed every window that may cover it
};

// One full-screen break window as the controller uses it.
class BreakWindow {
public:
    virtual ~BreakWindow() = default;
    // Shows the window; the primary one also takes the keyboard.
    virtual void show(bool takesKeyboard) = 0;
    virtual void hide() = 0;
    virtual void ignoreMouse() = 0;
    virtual bool isVisible() const = 0;
    virtual bool occlusionVisible() const = 0;
    virtual platform::Rect frame() const = 0;
    virtual double alpha() const = 0;
    virtual void setAlpha(double alpha) = 0;
    // Whether the window holds the keyboard focus (the primary one should).
    virtual bool holdsFocus() const = 0;
    // Takes the keyboard focus back; `holdsFocus()` tells later whether it stuck.
    virtual void takeFocus() = 0;
    // Calls `lost` whenever the keyboard focus leaves the window for another
    // while it is up; false when the window cannot tell, and only asking
    // `holdsFocus()` again and again finds out.
    virtual bool watchFocus(std::function<void()> lost) = 0;
    // The model changed: draw again.
    virtual void invalidate() = 0;
    // Whether `occlusionVisible()` can see every window that may cover this
    // one: not through Xwayland, which knows nothing of the compositor's
    // native windows.
    virtual bool coverKnown() const { return true; }
    // Whether the window is on the desktop's current workspace.
    virtual bool onActiveSpace() const { return true; }
    // Finds out how the window is seen and tells `answer`, at once or later
    // on the main loop, while the window lives.
    virtual void askSight(std::function<void(BreakWindowSight)> answer) {
        answer({.visible = isVisible(),
                .activeSpace = onActiveSpace(),
                .seen = occlusionVisible(),
                .coverKnown = coverKnown()});
    }
    // Keeps this window above `keyWindow` (the one that takes the keyboard)
    // where the window manager would let another app's full-screen window
    // cover it. Called before either shows.
    virtual void stayAbove(BreakWindow& keyWindow) { (void)keyWindow; }
};

// What the controller needs of the windowing system.
struct BreakScreenDisplay {
    // The attached screens in the system's order, the main screen first.
    std::function<std::vector<platform::Screen>()> screens;
    // The pointer in screen points, y up.
    std::function<std::optional<platform::Point>()> pointer;
    // Whether the display cannot tell where the pointer is (Xwayland while
    // the pointer is over a native Wayland window): every screen then counts
    // as the one in use. Never when empty.
    std::function<bool()> pointerUnknown;
    // Where the pointer is unknown, asks the compositor where it is without
    // waiting: `answer` comes later on the main loop, with nothing when the
    // compositor cannot say, while the returned token lives. A null token
    // (or none of this) means there is no one to ask.
    std::function<std::shared_ptr<void>(std::function<void(std::optional<platform::Point>)> answer)> askPointer;
    // A new window covering the screen, showing the view, sending its keys
    // to `keys` (true when used); not yet shown.
    std::function<std::unique_ptr<BreakWindow>(const platform::Screen& screen, bool primary, const BreakView& view,
                                               std::function<bool(std::uint32_t keyval)> keys)>
        makeWindow;
    // Calls back on every change of the screens' arrangement while the
    // returned token lives.
    std::function<std::shared_ptr<void>(std::function<void()>)> observeScreens;
};

// Puts the full-screen break screen up on the screen under the pointer (or
// on every screen) and takes it down; owns the break's keys (Return and Esc)
// and its timed hint lines while it is up. Main thread only.
class BreakOverlayController final : public BreakScreenPresenting {
public:
    struct Setup {
        BreakScreenDisplay display;
        // Runs the delayed work: the visibility check, hint clearing and the
        // windows' hiding.
        std::shared_ptr<Scheduler> scheduler;
        // The current time; the model's clock when empty.
        std::function<Time()> clock;
        // The lock button's action and the look of the views.
        BreakViewOptions viewOptions;
    };

    BreakOverlayController(BreakModel& model, Setup setup);
    ~BreakOverlayController() override;
    BreakOverlayController(const BreakOverlayController&) = delete;
    BreakOverlayController& operator=(const BreakOverlayController&) = delete;

    // The controller of the running app: GTK windows on the current screens,
    // GLib timers, and the screen lock for the lock button.
    static std::unique_ptr<BreakOverlayController> live(BreakModel& model, platform::ViewResources& resources,
                                                        std::function<void()> lockScreen);

    // GTK windows on the current screens of the default display.
    static BreakScreenDisplay liveDisplay(platform::ViewResources& resources);

    void show(const ActiveBreak& activeBreak) override;
    void hide(const std::optional<BreakScreenPhase>& showing) override;

    // A key pressed on a break window: true swallows it.
    bool handleKey(std::uint32_t keyval);

    const std::vector<std::unique_ptr<BreakWindow>>& windows() const { return windows_; }
    const std::shared_ptr<BreakStage>& stage() const { return stage_; }
    const std::optional<ActiveBreak>& shownBreak() const { return shownBreak_; }
    const std::vector<Time>& escPresses() const { return escPresses_; }
    bool keysInstalled() const { return keysInstalled_; }
    bool observingScreens() const { return screenObserver_ != nullptr; }
    // Whether a check of the keyboard focus is due: only while the focus is
    // not known to be held.
    bool checkingFocus() const { return focusCheckDue_; }

    // Seconds in which a second Esc counts: 3.0 in hardcore, else 2.5.
    double escWindow() const;
    // Why the double-Esc action cannot run now; nothing when it can.
    std::optional<std::string> escUnavailable(Time now) const;

    static constexpr double visibilityCheckDelay = 1.5;
    // When the primary window is first checked for the keyboard focus, and
    // how often while it does not hold it.
    static constexpr double focusCheckInterval = 1.0;

private:
    void buildWindows();
    // Builds the windows once it is known where the pointer is: `answered`
    // is where the compositor said it is.
    void placeWindows(bool pointerUnknown, std::optional<platform::Point> answered);
    void checkVisibility(std::uint64_t build, std::size_t screenCount, std::size_t attached,
                         std::optional<platform::Screen> primary, std::vector<platform::Screen> covered);
    void reportVisibility(std::size_t screenCount, std::size_t attached, const std::optional<platform::Screen>& primary,
                          const std::vector<platform::Screen>& covered, const std::vector<BreakWindowSight>& sights);
    void scheduleFocusCheck();
    void checkFocus();
    void showHint(const std::string& text, double seconds);
    // Whether a change of the model's `property` can change what a window shows.
    bool shows(ModelProperty property);
    Time now() const;
    // The command path: stamp the model's time, run, hand the events over.
    void escape(Time now);

    BreakModel& model_;
    Setup setup_;
    std::vector<std::unique_ptr<BreakWindow>> windows_;
    bool keysInstalled_ = false;
    std::shared_ptr<void> screenObserver_;
    // The compositor's answer the next build waits for.
    std::shared_ptr<void> pointerQuestion_;
    std::vector<Time> escPresses_;
    Uuid hintToken_ = Uuid::random();
    std::shared_ptr<BreakStage> stage_ = std::make_shared<BreakStage>();
    std::optional<ActiveBreak> shownBreak_;
    std::uint64_t build_ = 0;
    // The window of the build that takes the keyboard; none without one.
    BreakWindow* keyWindow_ = nullptr;
    // The key window's focus, per build: whether it says when it loses it, a
    // check is scheduled, checks in a row that found it elsewhere, and
    // whether the log said so.
    bool focusWatched_ = false;
    bool focusCheckDue_ = false;
    int focusMisses_ = 0;
    bool focusReported_ = false;
    std::uint64_t modelListener_ = 0;
    CalendarDay shownDay_;
    std::uint64_t stageListener_ = 0;
    std::shared_ptr<const int> aliveToken_ = std::make_shared<const int>(0);
    LifetimeGuard alive_;
};

}  // namespace plumi
