#pragma once

// A fake display for the break screen controller, and an app model on a
// break, over the app model's own test world.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Support/FakesWorld.hpp"
#include "Tamboro/UI/BreakScreen/BreakOverlayController.hpp"

namespace breaktest {

using namespace plumi;

struct FakeWindow final : BreakWindow {
    platform::Screen screen;
    bool primary = false;
    bool whole = false;  // its view shows the whole break
    bool shown = false;
    bool coverUnknown = false;      // the check cannot see every window above it
    BreakWindow* tiedTo = nullptr;  // kept above this window
    bool tiedBeforeShown = false;
    bool key = false;
    bool mouseIgnored = false;
    bool hiddenByOthers = false;  // the check sees it as not showing
    bool elsewhere = false;       // on another workspace than the current one
    bool answersLater = false;    // the check's question is answered only by `answerSight()`
    std::function<void(BreakWindowSight)> sightAsked;
    double windowAlpha = 1;
    bool focused = true;       // the window manager gave it the focus
    bool focusSticks = true;   // taking it back holds
    bool watchesFocus = true;  // says when it loses the focus
    int focusTakes = 0;
    std::function<void()> focusLost;
    int fronts = 0;
    int invalidations = 0;
    int* orderedOut = nullptr;    // the display's count, which outlives the window
    int* focusQueries = nullptr;  // the display's too: each a round trip to the server

    void show(bool takesKeyboard) override {
        shown = true;
        key = key || takesKeyboard;
        ++fronts;
    }
    void hide() override {
        if (shown && orderedOut) ++*orderedOut;
        shown = false;
    }
    void ignoreMouse() override { mouseIgnored = true; }
    bool isVisible() const override { return shown && !hiddenByOthers; }
    bool occlusionVisible() const override { return shown && !hiddenByOthers; }
    platform::Rect frame() const override { return screen.frame; }
    double alpha() const override { return windowAlpha; }
    void setAlpha(double a) override { windowAlpha = a; }
    bool holdsFocus() const override {
        if (focusQueries) ++*focusQueries;
        return shown && focused;
    }
    void takeFocus() override {
        ++focusTakes;
        focused = focusSticks;
    }
    bool watchFocus(std::function<void()> lost) override {
        if (!watchesFocus) return false;
        focusLost = std::move(lost);
        return true;
    }
    // Another window takes the focus, as a window manager gives it.
    void loseFocus() {
        focused = false;
        if (focusLost) focusLost();
    }
    void invalidate() override { ++invalidations; }
    bool coverKnown() const override { return !coverUnknown; }
    bool onActiveSpace() const override { return !elsewhere; }
    void askSight(std::function<void(BreakWindowSight)> answer) override {
        if (!answersLater) return BreakWindow::askSight(std::move(answer));
        sightAsked = std::move(answer);
    }
    // Answers the check's pending question, as a compositor would later.
    void answerSight() {
        if (auto asked = std::exchange(sightAsked, nullptr)) BreakWindow::askSight(std::move(asked));
    }
    void stayAbove(BreakWindow& keyWindow) override {
        tiedTo = &keyWindow;
        tiedBeforeShown = !shown && !static_cast<FakeWindow&>(keyWindow).shown;
    }
};

inline platform::Screen screen(const char* name, double x, double y, double w, double h) {
    platform::Screen s;
    s.frame = {x, y, w, h};
    s.workArea = s.frame;
    s.name = name;
    return s;
}

struct FakeDisplay {
    std::vector<platform::Screen> screens{screen("Left", 0, 0, 1440, 900), screen("Right", 1440, 0, 1920, 1080)};
    std::optional<platform::Point> pointer = platform::Point{2000, 500};
    bool pointerUnknown = false;  // as through Xwayland over a native window
    // A compositor that can be asked where the pointer is (as KWin), and the
    // answer it owes while the controller still waits for it.
    bool compositorAsked = false;
    std::function<void(std::optional<platform::Point>)> owedAnswer;
    void compositorAnswers(std::optional<platform::Point> at) {
        if (auto answer = std::exchange(owedAnswer, nullptr)) answer(at);
    }
    // Every window ever made; the controller owns them, so only those still
    // in its list may be looked at.
    std::vector<FakeWindow*> made;
    std::function<void()> screensChanged;
    int orderedOut = 0;
    int focusQueries = 0;
    bool windowsWatchFocus = true;

    BreakScreenDisplay display() {
        BreakScreenDisplay d;
        d.screens = [this] { return screens; };
        d.pointer = [this] { return pointer; };
        d.pointerUnknown = [this] { return pointerUnknown; };
        d.askPointer = [this](std::function<void(std::optional<platform::Point>)> answer) -> std::shared_ptr<void> {
            if (!compositorAsked) return nullptr;
            owedAnswer = std::move(answer);
            return std::shared_ptr<void>(this, [this](void*) { owedAnswer = nullptr; });
        };
        d.makeWindow = [this](const platform::Screen& s, bool primary, const BreakView& view,
                              std::function<bool(std::uint32_t)>) -> std::unique_ptr<BreakWindow> {
            auto w = std::make_unique<FakeWindow>();
            w->screen = s;
            w->primary = primary;
            w->whole = view.isPrimary();
            w->orderedOut = &orderedOut;
            w->focusQueries = &focusQueries;
            w->watchesFocus = windowsWatchFocus;
            made.push_back(w.get());
            return w;
        };
        d.observeScreens = [this](std::function<void()> f) -> std::shared_ptr<void> {
            screensChanged = std::move(f);
            return std::shared_ptr<void>(this, [this](void*) { screensChanged = nullptr; });
        };
        return d;
    }
};

// A welcomed model with a real controller attached, its clock and scheduler
// shared with the world.
struct Stage {
    fakes::World world;
    FakeDisplay display;
    std::unique_ptr<BreakOverlayController> controller;

    explicit Stage(std::function<void(PlumiSettings&)> change = {}) {
        PlumiSettings s = fakes::quickRhythm();
        if (change) change(s);
        world.saveSettings(s);
        world.saveWelcomedLife();
        AppModel& m = world.make();
        BreakOverlayController::Setup setup;
        setup.display = display.display();
        setup.scheduler = world.scheduler;
        setup.clock = [this] { return world.clock; };
        controller = std::make_unique<BreakOverlayController>(m, std::move(setup));
        m.overlay = controller.get();
        m.start(false);
    }
    AppModel& model() { return *world.model; }

    void startBreak(BreakKind kind = BreakKind::short_, double duration = 20) {
        model().setNow(world.clock);
        model().handle(model().engine().startBreak(kind, duration, world.clock));
    }
    void startPreview(double duration = 12) {
        model().setNow(world.clock);
        model().handle(model().engine().startPreview(duration, world.clock));
    }
    bool esc() { return controller->handleKey(0xff1b /* Escape */); }
    bool enter() { return controller->handleKey(0xff0d /* Return */); }
    std::optional<std::string> hint() { return model().breakHint(); }
    bool onBreak() { return world.onBreak(); }
};

}  // namespace breaktest
