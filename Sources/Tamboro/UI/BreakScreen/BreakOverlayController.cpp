#include "Tamboro/UI/BreakScreen/BreakOverlayController.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/Input.hpp"
#include "Tamboro/App/BreakModel.hpp"
#include "Tamboro/UI/BreakScreen/OverlayLog.hpp"
#include "Tamboro/UI/BreakScreen/ScreenUnderPointer.hpp"

namespace plumi {

namespace {

std::string whole(double value) { return std::to_string(clampedInt64(std::trunc(value))); }

std::string screenName(const platform::Screen& screen, std::size_t index) {
    return screen.name.empty() ? "Screen " + std::to_string(index + 1) : screen.name;
}

}  // namespace

BreakOverlayController::BreakOverlayController(BreakModel& model, Setup setup)
    : model_(model), setup_(std::move(setup)) {
    if (!setup_.scheduler) setup_.scheduler = std::make_shared<ManualScheduler>();
    if (!setup_.viewOptions.clock) setup_.viewOptions.clock = setup_.clock ? setup_.clock : model_.clock();
    // Every window follows the model: a change it shows redraws them. The
    // tick rewrites much that no break window shows every second; redrawing
    // a whole screen for it would change nothing on it.
    modelListener_ = subscribe(model_.registrar(), breakScreenProperties, [this](ModelProperty property) {
        if (!shows(property)) return;
        for (auto& window : windows_) window->invalidate();
    });
}

BreakOverlayController::~BreakOverlayController() {
    model_.registrar().unsubscribe(modelListener_);
    for (auto& window : windows_) window->hide();
}

bool BreakOverlayController::shows(ModelProperty property) {
    switch (rowOf(property).breakScreen) {
        case BreakScreenSight::unseen: return false;
        case BreakScreenSight::shown: return true;
        case BreakScreenSight::dayOnly: {
            // Of the model's time the windows show only the day.
            const bool sameDay = shownDay_.contains(model_.now());
            shownDay_.of(model_.now(), model_.calendar());
            return !sameDay;
        }
    }
    return true;
}

Time BreakOverlayController::now() const { return setup_.clock ? setup_.clock() : model_.clock()(); }

double BreakOverlayController::escWindow() const {
    return model_.settings().enforcement == Enforcement::hardcore ? 3.0 : 2.5;
}

std::optional<std::string> BreakOverlayController::escUnavailable(Time at) const {
    if (model_.settings().doubleEscapeAction == EscapeAction::snooze) {
        if (model_.canSnooze()) return std::nullopt;
        return "No snoozes left";
    }
    if (model_.engine().canSkip(at)) return std::nullopt;
    return "Skip shows up in a moment";
}

void BreakOverlayController::show(const ActiveBreak& activeBreak) {
    shownBreak_ = activeBreak;
    buildWindows();
    escPresses_.clear();
    hintToken_ = Uuid::random();
    if (model_.breakHint()) model_.setBreakHint(std::nullopt);
    keysInstalled_ = true;
    if (!screenObserver_ && setup_.display.observeScreens) {
        screenObserver_ = setup_.display.observeScreens(alive_.guard([this] {
            if (!windows_.empty()) buildWindows();
        }));
    }
}

void BreakOverlayController::buildWindows() {
    // Where the display cannot say which screen is in use, the compositor may
    // know: the windows come with its answer, and the main loop goes on
    // meanwhile. A later build or a hide drops the question.
    pointerQuestion_.reset();
    const bool unknown = setup_.display.pointerUnknown && setup_.display.pointerUnknown();
    if (unknown && setup_.display.askPointer) {
        pointerQuestion_ = setup_.display.askPointer([this](std::optional<platform::Point> answered) {
            pointerQuestion_.reset();
            placeWindows(true, answered);
        });
        if (pointerQuestion_) return;
    }
    placeWindows(unknown, std::nullopt);
}

void BreakOverlayController::placeWindows(bool pointerUnknown, std::optional<platform::Point> answered) {
    // A rebuild keeps the stage, so the views do not enter a second time.
    if (windows_.empty()) stage_ = std::make_shared<BreakStage>(now(), shownBreak_);
    shownDay_.of(model_.now(), model_.calendar());
    for (auto& window : windows_) window->hide();
    windows_.clear();
    keyWindow_ = nullptr;
    ++build_;
    focusWatched_ = focusCheckDue_ = focusReported_ = false;
    focusMisses_ = 0;

    const std::vector<platform::Screen> attached = setup_.display.screens ? setup_.display.screens()
                                                                          : std::vector<platform::Screen>{};
    // Where neither the display nor the compositor can say which screen is
    // in use, every screen is: each gets the whole break, and the main
    // screen's window the keyboard.
    const bool everyScreen = pointerUnknown && !answered;
    const std::optional<platform::Point> pointer = answered ? answered
                                                   : setup_.display.pointer && !everyScreen
                                                       ? setup_.display.pointer()
                                                       : std::optional<platform::Point>{};
    const std::optional<platform::Screen> primary = everyScreen ? std::nullopt : screenUnderPointer(attached, pointer);

    std::vector<platform::Screen> covered;
    if (model_.settings().showBreakOnAllScreens || everyScreen) covered = attached;
    else if (primary) covered.push_back(*primary);

    std::vector<std::pair<std::unique_ptr<BreakWindow>, bool>> made;
    for (std::size_t i = 0; i < covered.size() && setup_.display.makeWindow; ++i) {
        const platform::Screen& screen = covered[i];
        const bool whole = everyScreen || (primary && screen == *primary);
        const bool takesKeys = everyScreen ? i == 0 : whole;
        BreakView view(model_, whole, stage_, setup_.viewOptions);
        auto window = setup_.display.makeWindow(
            screen, takesKeys, view, [this, alive = std::weak_ptr<const int>(aliveToken_)](std::uint32_t keyval) {
                return alive.lock() ? handleKey(keyval) : false;
            });
        if (!window) continue;
        if (takesKeys) keyWindow_ = window.get();
        made.emplace_back(std::move(window), takesKeys);
    }
    for (auto& [window, takesKeys] : made) {
        if (keyWindow_ && !takesKeys) window->stayAbove(*keyWindow_);
    }
    for (auto& [window, takesKeys] : made) {
        window->show(takesKeys);
        windows_.push_back(std::move(window));
    }

    const std::uint64_t build = build_;
    setup_.scheduler->after(visibilityCheckDelay,
                            alive_.guard([this, build, count = covered.size(), all = attached.size(), primary,
                                          covered] { checkVisibility(build, count, all, primary, covered); }));
    if (!keyWindow_) return;
    // Window managers may refuse the first activation: one check after the
    // screen shows, then more only while the focus is elsewhere.
    focusWatched_ = keyWindow_->watchFocus(alive_.guard([this, build] {
        if (build == build_) scheduleFocusCheck();
    }));
    scheduleFocusCheck();
}

void BreakOverlayController::scheduleFocusCheck() {
    if (focusCheckDue_ || !keyWindow_) return;
    focusCheckDue_ = true;
    setup_.scheduler->after(focusCheckInterval, alive_.guard([this, build = build_] {
        if (build != build_) return;
        focusCheckDue_ = false;
        checkFocus();
    }));
}

// Esc and Return reach the break only through the focused window (under any
// enforcement), and a window manager may give the focus to another window
// at any time: it is taken back while the screen is up. A miss on two checks
// in a row means it did not stick, which the log says once per build. While
// the window holds the focus and says when it loses it, nothing is checked.
void BreakOverlayController::checkFocus() {
    if (!keyWindow_) return;
    if (keyWindow_->holdsFocus()) {
        focusMisses_ = 0;
        if (focusWatched_) return;
    } else {
        if (++focusMisses_ >= 2 && !focusReported_) {
            OverlayLog::write(model_.dataFolder(), now(), {"break screen could not take the keyboard focus"});
            focusReported_ = true;
        }
        keyWindow_->takeFocus();
    }
    scheduleFocusCheck();
}

void BreakOverlayController::checkVisibility(std::uint64_t build, std::size_t screenCount, std::size_t attached,
                                             std::optional<platform::Screen> primary,
                                             std::vector<platform::Screen> covered) {
    // A later build or a hide has replaced these windows.
    if (build != build_) return;
    // Each window may have to ask the compositor: the answers come in on the
    // main loop, which goes on meanwhile, and the report waits for all.
    struct Gathered {
        std::vector<BreakWindowSight> sights;
        std::size_t left = 0;
    };
    auto gathered = std::make_shared<Gathered>();
    gathered->sights.resize(windows_.size());
    gathered->left = windows_.size();
    auto report = [this, alive = std::weak_ptr<const int>(aliveToken_), build, screenCount, attached, primary, covered,
                   gathered] {
        if (alive.expired() || build != build_) return;
        reportVisibility(screenCount, attached, primary, covered, gathered->sights);
    };
    if (windows_.empty()) return report();
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        windows_[i]->askSight([gathered, i, report](BreakWindowSight sight) {
            gathered->sights[i] = sight;
            if (--gathered->left == 0) report();
        });
    }
}

void BreakOverlayController::reportVisibility(std::size_t screenCount, std::size_t attached,
                                              const std::optional<platform::Screen>& primary,
                                              const std::vector<platform::Screen>& covered,
                                              const std::vector<BreakWindowSight>& sights) {
    const std::vector<platform::Screen> all = setup_.display.screens ? setup_.display.screens()
                                                                     : std::vector<platform::Screen>{};
    auto indexOf = [&all](const platform::Screen& screen) {
        const auto it = std::find(all.begin(), all.end(), screen);
        return it == all.end() ? std::size_t{0} : static_cast<std::size_t>(it - all.begin());
    };
    std::vector<std::string> lines;
    lines.push_back("break on " + std::to_string(screenCount) + " of " + std::to_string(attached) +
                    " screens, pointer on " + (primary ? screenName(*primary, indexOf(*primary)) : "?"));
    for (std::size_t i = 0; i < windows_.size() && i < sights.size(); ++i) {
        BreakWindow& window = *windows_[i];
        const BreakWindowSight& sight = sights[i];
        const platform::Rect f = window.frame();
        const std::string where = i < covered.size() ? screenName(covered[i], indexOf(covered[i])) : "no screen";
        const bool showing = sight.visible && sight.activeSpace && sight.seen;
        std::string line = "  " + where + " " + whole(f.x) + "," + whole(f.y) + " " + whole(f.width) + "x" +
                           whole(f.height) + " alpha " + OverlayLog::decimal(window.alpha()) + " ";
        if (showing && sight.coverKnown) {
            line += "showing";
        } else if (showing) {
            // Seen by the display; a compositor's own window may still cover it.
            line += "shown, but whether a Wayland window covers it cannot be told";
        } else {
            line += std::string("NOT showing (visible ") + (sight.visible ? "true" : "false") + ", active space " +
                    (sight.activeSpace ? "true" : "false") + ") - brought back";
            window.setAlpha(1.0);
            window.show(false);
        }
        lines.push_back(std::move(line));
    }
    OverlayLog::write(model_.dataFolder(), now(), lines);
}

void BreakOverlayController::showHint(const std::string& text, double seconds) {
    const Uuid token = Uuid::random();
    hintToken_ = token;
    model_.setBreakHint(text);
    setup_.scheduler->after(seconds, alive_.guard([this, token] {
        if (hintToken_ == token) model_.setBreakHint(std::nullopt);
    }));
}

bool BreakOverlayController::handleKey(std::uint32_t keyval) {
    if (!keysInstalled_ || windows_.empty()) return false;
    const Time at = now();
    const auto& screen = model_.breakScreen();
    const platform::Key key = platform::keyOf(keyval);
    if (key == platform::Key::enter) {
        if (screen && std::holds_alternative<breakscreen::Celebrating>(*screen)) {
            model_.closeBreakScreen();
        } else if (model_.engine().canEndBreak(at)) {
            model_.endBreak(at);
        }
        return true;
    }
    if (key == platform::Key::escape) {
        escape(at);
        return true;
    }
    return false;
}

void BreakOverlayController::escape(Time at) {
    const double window = escWindow();
    if (!escPresses_.empty() && at - escPresses_.back() < window) escPresses_.push_back(at);
    else escPresses_ = {at};

    const auto& screen = model_.breakScreen();
    if (!screen || !std::holds_alternative<breakscreen::Resting>(*screen)) {
        model_.closeBreakScreen();
        return;
    }
    if (const auto* on = std::get_if<phase::OnBreak>(&model_.phase()); on && on->activeBreak.isPreview()) {
        model_.skipBreak(at, false);
        return;
    }
    if (model_.engine().canEndBreak(at)) {
        escPresses_.clear();
        model_.endBreak(at);
        return;
    }
    const PlumiSettings& s = model_.settings();
    if (s.enforcement != Enforcement::hardcore) {
        if (const auto reason = escUnavailable(at)) {
            escPresses_.clear();
            const double unlocks = model_.engine().skipUnlocksIn(at).value_or(window);
            showHint(*reason, std::max(std::min(unlocks, window), 1.0));
            return;
        }
        const bool snooze = s.doubleEscapeAction == EscapeAction::snooze;
        if (escPresses_.size() < 2) {
            showHint(snooze ? "Press Esc once more to snooze 5 min" : "Press Esc once more to skip", window);
            return;
        }
        escPresses_.clear();
        if (snooze) model_.snooze(300, AskedFrom::breakScreen);
        else model_.skipBreak(at, false);
        return;
    }
    const std::size_t n = escPresses_.size();
    if (n >= 5) {
        escPresses_.clear();
        model_.skipBreak(at, true);
    } else if (n == 4) {
        showHint("No skipping \u00B7 press Esc once more for an emergency exit", window);
    } else {
        showHint("No skipping \u00B7 press Esc " + std::to_string(5 - n) + " more times for an emergency exit", window);
    }
}

void BreakOverlayController::hide(const std::optional<BreakScreenPhase>& showing) {
    keysInstalled_ = false;
    pointerQuestion_.reset();
    screenObserver_.reset();
    auto leaving = std::make_shared<std::vector<std::unique_ptr<BreakWindow>>>(std::move(windows_));
    windows_.clear();
    keyWindow_ = nullptr;
    ++build_;
    focusWatched_ = focusCheckDue_ = false;
    stage_->leave(showing, now());
    for (auto& window : *leaving) {
        window->ignoreMouse();
        window->invalidate();
    }
    if (leaving->empty()) return;
    // Not guarded: the leaving windows go out even when the controller is gone.
    setup_.scheduler->after(BreakStage::exitDuration, [leaving] {
        for (auto& window : *leaving) window->hide();
        leaving->clear();
    });
}

}  // namespace plumi
