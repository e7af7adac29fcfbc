/*
 * Scripted doubles behind the app model's service and presenter interfaces. A test sets public
 * fields to choose what the model is told, the model calls in through the virtual methods, and the
 * test then reads the counters and lists those calls left behind. Lists grow in call order and are
 * not cleared here, so a test compares sizes before and after a step or clears them itself. The
 * state is plain and unsynchronized, so model and test must share one thread.
 */
#pragma once

// Services and presenters that record what the app model asked of them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Tamboro/App/Services/A11y.hpp"
#include "Tamboro/App/Services/ActivityInput.hpp"
#include "Tamboro/App/Services/ActivityMonitor.hpp"
#include "Tamboro/App/Services/FrontApps.hpp"
#include "Tamboro/App/Services/KeepAwake.hpp"
#include "Tamboro/App/Services/LoginItem.hpp"
#include "Tamboro/App/Services/Presenters.hpp"
#include "Tamboro/App/Services/ScreenLock.hpp"
#include "Tamboro/App/Services/SmartPauseDetector.hpp"
#include "Tamboro/App/Services/SoundPlayer.hpp"
#include "Tamboro/App/Toast.hpp"

namespace fakes {

using namespace plumi;
using namespace plumi::app;

struct Activity final : ActivityMonitor {
    bool locked = false, displaysOff = false, asleep = false;
    bool screenLocked() const override { return locked; }
    bool displaysAsleep() const override { return displaysOff; }
    bool systemAsleep() const override { return asleep; }
};

struct Input final : ActivityInput {
    // Someone at the computer who is not typing.
    Reading reading{0, 1000, std::nullopt, std::nullopt};
    // Counts calls of read() only; a reading the test takes straight from `reading` and passes to
    // the model leaves it unchanged.
    int reads = 0;
    bool seesIdle = true;
    bool seesKeys = true;
    Reading read() override {
        ++reads;
        return reading;
    }
    bool seesTimeAway() const override { return seesIdle; }
    bool seesKeyPresses() const override { return seesKeys; }
};

struct Detector final : SmartPauseDetector {
    // Returned by every poll as it stands, independent of `seen`; a test that needs the two to
    // agree sets both.
    std::optional<SmartActivity> answer;
    // Reaches status() only through the next poll, so a change made here stays invisible until
    // then.
    DetectorStatus seen;
    // What the next dictation refresh sees.
    bool dictationSeen = false;
    bool ignoring = false;
    int polls = 0;
    int dictationRefreshes = 0;
    // Empty until a handler is set; the test calls it to play a capture change, and calling it
    // while empty throws std::bad_function_call.
    std::function<void()> handler;
    bool logStarted = false;

    std::optional<SmartActivity> poll(const PlumiSettings&) override {
        ++polls;
        // The whole status is replaced, including a `dictating` left by refreshDictation; for
        // dictation to outlast a poll, `seen.dictating` must be set too.
        current = seen;
        // Worked out from `seen`, before the capture is masked below. With a capture seen and
        // ignoring on, status() gives captureIgnored true and screenCaptured false; `seen` keeps
        // the capture, so it shows again on the first poll after ignoring is turned off.
        current.captureIgnored = ignoring && seen.screenCaptured;
        if (ignoring) current.screenCaptured = false;
        return answer;
    }
    void refreshDictation(const PlumiSettings&) override {
        ++dictationRefreshes;
        current.dictating = dictationSeen;
    }
    const DetectorStatus& status() const override { return current; }
    bool ignoreCurrentCapture() const override { return ignoring; }
    void setIgnoreCurrentCapture(bool ignore) override { ignoring = ignore; }
    void setCaptureChangeHandler(std::function<void()> h) override { handler = std::move(h); }
    void startCaptureLog() override { logStarted = true; }
    void stopCaptureLog() override { logStarted = false; }
    std::optional<std::vector<std::string>> latestCapturers() const override { return std::nullopt; }

    DetectorStatus current;
};

struct Sounds final : SoundPlayer {
    std::vector<std::pair<Cue, double>> played;
    void play(Cue cue, double volume) override { played.emplace_back(cue, volume); }
    std::vector<Cue> cues() const {
        std::vector<Cue> out;
        for (const auto& p : played) out.push_back(p.first);
        return out;
    }
};

struct Lock final : ScreenLock {
    int locks = 0;
    void lockNow() override { ++locks; }
};

struct Login final : LoginItem {
    bool enabled = false;
    bool registrable = true;
    // While this holds a message, set() still records the attempt but leaves `enabled` alone:
    // set(true) on a disabled item adds true to `sets` and isEnabled() stays false. `registrable`
    // plays no part in set().
    std::optional<std::string> refusal;
    std::vector<bool> sets;
    bool isEnabled() const override { return enabled; }
    bool canRegister() const override { return registrable; }
    std::optional<std::string> set(bool on) override {
        sets.push_back(on);
        if (!refusal) enabled = on;
        return refusal;
    }
};

struct Awake final : KeepAwake {
    // Not advanced by hold(): two holds in a row both return 7, so a test that must tell their
    // releases apart changes it in between.
    std::uint32_t nextId = 7;
    std::vector<std::string> holds;
    std::vector<std::uint32_t> releases;
    std::uint32_t hold(const std::string& name) override {
        holds.push_back(name);
        return nextId;
    }
    void release(std::uint32_t id) override { releases.push_back(id); }
};

struct Apps final : FrontApps {
    std::optional<App> front = App{100, 42, "Editor", false};
    std::vector<App> activated;
    std::optional<App> frontmost() override { return front; }
    // Only recorded; `front` stays as it was until the test changes it.
    void activate(const App& app) override { activated.push_back(app); }
};

struct Accessibility final : A11y {
    std::vector<std::string> announced;
    bool reduced = false;
    void announce(const std::string& text) override { announced.push_back(text); }
    bool reduceMotion() const override { return reduced; }
};

struct BreakScreen final : BreakScreenPresenting {
    std::vector<ActiveBreak> shows;
    std::vector<std::optional<BreakScreenPhase>> hides;
    void show(const ActiveBreak& b) override { shows.push_back(b); }
    void hide(const std::optional<BreakScreenPhase>& showing) override { hides.push_back(showing); }
};

struct HeadsUp final : HeadsUpController {
    int shows = 0, hides = 0, sharingUpdates = 0;
    std::vector<Toast> answers;
    void show() override { ++shows; }
    void hide() override { ++hides; }
    void answer(const Toast& toast) override { answers.push_back(toast); }
    void updateSharing() override { ++sharingUpdates; }
};

struct Countdown final : CountdownController {
    int shows = 0, hides = 0, sharingUpdates = 0;
    // Holds a value from show() to hide(). Each show() starts again at pillSize, so a size given
    // through setShownSize does not survive a hide and a new show.
    std::optional<Size> size;
    std::vector<Size> resizes;
    void show() override {
        ++shows;
        size = pillSize;
    }
    void hide() override {
        ++hides;
        size.reset();
    }
    void updateSharing() override { ++sharingUpdates; }
    std::optional<Size> shownSize() const override { return size; }
    void setShownSize(Size s) override {
        resizes.push_back(s);
        size = s;
    }
};

struct Toasts final : ToastController {
    std::vector<Toast> shown;
    int sharingUpdates = 0;
    void show(const Toast& toast) override { shown.push_back(toast); }
    void updateSharing() override { ++sharingUpdates; }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& t : shown) out.push_back(t.title);
        return out;
    }
};

struct StatusItem final : StatusItemController {
    bool popover = false;
    int refreshes = 0, toggles = 0, closes = 0;
    void refresh() override { ++refreshes; }
    // Counts without flipping `popover`; a test that wants it open sets the flag itself, while
    // closePopover() does clear it.
    void toggle() override { ++toggles; }
    bool popoverShown() const override { return popover; }
    void closePopover() override {
        ++closes;
        popover = false;
    }
};

}  // namespace fakes
