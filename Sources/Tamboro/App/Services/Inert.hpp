/*
 * Answers each service interface included here with fixed values and drops whatever it is told, so
 * no call changes what a later one returns and their order does not matter. Together the answers
 * describe a user who is present at an unlocked screen, with nothing holding breaks.
 */
#pragma once

// Services that see nothing and do nothing, for models that run headless
// (developer modes, previews) and for any service the shell leaves out.

#include <limits>

#include "Tamboro/App/Services/A11y.hpp"
#include "Tamboro/App/Services/ActivityInput.hpp"
#include "Tamboro/App/Services/ActivityMonitor.hpp"
#include "Tamboro/App/Services/FrontApps.hpp"
#include "Tamboro/App/Services/KeepAwake.hpp"
#include "Tamboro/App/Services/LoginItem.hpp"
#include "Tamboro/App/Services/ScreenLock.hpp"
#include "Tamboro/App/Services/SmartPauseDetector.hpp"
#include "Tamboro/App/Services/SoundPlayer.hpp"

namespace plumi::app::inert {

class Activity final : public ActivityMonitor {
public:
    // With all three flags false, the inherited locked() is false too.
    bool screenLocked() const override { return false; }
    bool displaysAsleep() const override { return false; }
    bool systemAsleep() const override { return false; }
};

// Someone at the keyboard who is not typing.
class Input final : public ActivityInput {
public:
    // Filled by position, so the order of Reading's fields matters: input 0 seconds ago, no key
    // press, neither mouse button down.
    Reading read() override { return {0, std::numeric_limits<double>::infinity(), {}, {}}; }
};

class Detector final : public SmartPauseDetector {
public:
    std::optional<SmartActivity> poll(const PlumiSettings&) override { return std::nullopt; }
    void refreshDictation(const PlumiSettings&) override {}
    const DetectorStatus& status() const override { return status_; }
    bool ignoreCurrentCapture() const override { return false; }
    void setIgnoreCurrentCapture(bool) override {}
    void setCaptureChangeHandler(std::function<void()>) override {}
    void startCaptureLog() override {}
    void stopCaptureLog() override {}
    std::optional<std::vector<std::string>> latestCapturers() const override { return std::nullopt; }

private:
    // status() returns a reference, so the default status must live as long as the detector;
    // poll() and refreshDictation() leave it untouched.
    DetectorStatus status_;
};

class Sounds final : public SoundPlayer {
public:
    void play(Cue, double) override {}
};

class Lock final : public ScreenLock {
public:
    void lockNow() override {}
};

class Login final : public LoginItem {
public:
    bool isEnabled() const override { return false; }
    bool canRegister() const override { return false; }
    // An empty result means there is no error to show, yet isEnabled() stays false even after
    // set(true).
    std::optional<std::string> set(bool) override { return std::nullopt; }
};

class Awake final : public KeepAwake {
public:
    // 0 is the interface's answer for no hold taken, which leaves release() nothing to undo.
    std::uint32_t hold(const std::string&) override { return 0; }
    void release(std::uint32_t) override {}
};

class Apps final : public FrontApps {
public:
    std::optional<App> frontmost() override { return std::nullopt; }
    void activate(const App&) override {}
};

class Accessibility final : public A11y {
public:
    void announce(const std::string&) override {}
    bool reduceMotion() const override { return false; }
};

}  // namespace plumi::app::inert
