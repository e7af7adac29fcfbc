#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/View/Input.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/App/WelcomeModel.hpp"
#include "Tamboro/UI/Legal/Legal.hpp"

namespace plumi {

class PlumiViewState;

// The first-run page: the day's Plumi says hello, the user picks a break
// rhythm and whether the app opens at login, then starts breaks or first
// previews one. Nothing is stored until "Start breaks". Keeps the page's
// choices while it lives; main thread only.
class WelcomeView {
public:
    using Rhythm = WelcomeRhythm;

    static constexpr double width = 680;
    static inline const std::vector<double> quickChoices{1200, 1800, 2700};
    static inline const std::vector<double> quickLengths{20, 45, 60};
    static inline const std::vector<double> longLengths{180, 300, 600};
    static inline const std::vector<std::int64_t> longEveryChoices{2, 3, 4};
    static inline const std::vector<std::int64_t> nudgeChoices{0, 1, 2};

    // The rhythm is read once from the model's settings; the login switch starts on.
    WelcomeView(WelcomeModel& model, bool customizing, std::function<void(bool)> done);

    // The choices with the saved value added (in order) when it is not one of them.
    static std::vector<double> withSaved(double saved, std::vector<double> choices);
    // The rhythm the current settings give.
    static Rhythm rhythmOf(const PlumiSettings& settings);

    const Rhythm& rhythm() const { return rhythm_; }
    bool customizing() const { return customizing_; }
    bool openAtLogin() const { return openAtLogin_; }

    // The page's own actions, as its controls run them.
    void setRhythm(Rhythm rhythm);
    void toggleCustomizing();
    void setOpenAtLogin(bool on);
    void startBreaks();
    void previewBreak();
    // Return and keypad Enter press "Start breaks", the page's default action.
    bool handleKey(const platform::KeyEvent& key);

    // Asked after each change of the page's choices: the host draws again.
    std::function<void()> changed = [] {};
    // The mascot's memory between frames; none draws each frame afresh.
    std::shared_ptr<PlumiViewState> mascot;
    // Opens the legal window at a page (the links beside the actions).
    std::function<void(Legal::Page)> openLegal = [](Legal::Page) {};

    // The page; its controls act on this view, which the host keeps.
    platform::View body();

private:
    platform::View hello() const;
    platform::View layers();
    platform::View login();
    platform::View actions();

    WelcomeModel& model_;
    std::function<void(bool)> done_;
    Rhythm rhythm_;
    bool customizing_ = false;
    bool openAtLogin_ = true;
    // Why this copy cannot open at login; the switch then stays off.
    std::optional<std::string> loginUnavailable_;
};

}  // namespace plumi
