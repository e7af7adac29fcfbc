#pragma once

// What the menu-bar item and its popover read of the app model and the
// commands they send; the model implements it and the shell hands it to them.

#include <cstdint>
#include <optional>
#include <string>

#include "PlumiCore/Engine/BreakEngine.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/History/DaySummary.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "Tamboro/App/ModelTypes.hpp"
#include "Tamboro/App/SmartPauseWaiting.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"

namespace plumi {

class MenuModel : public virtual SmartPauseWaiting {
public:
    // --- What they read ---
    virtual const ModelClock& clock() const = 0;
    virtual const Calendar& calendar() const = 0;
    virtual Time now() const = 0;
    virtual double nextTickDelay() const = 0;
    // The engine's answers (whether a skip or a wait is allowed), read only.
    virtual const BreakEngine& engine() const = 0;
    virtual const PlumiSettings& settings() const = 0;
    virtual const PlumiLife& life() const = 0;
    virtual const PlumiDay& today() const = 0;
    virtual const Phase& phase() const = 0;
    virtual const std::optional<HoldReason>& hold() const = 0;
    virtual double secondsUntilBreak() const = 0;
    virtual BreakKind upcomingKind() const = 0;
    virtual bool dragging() const = 0;
    virtual bool canSnooze() const = 0;
    virtual bool canIgnoreSmartPause() const = 0;
    virtual const std::optional<SmartActivity>& breatherAfter() const = 0;
    virtual bool notWaitingShown() const = 0;
    virtual std::optional<std::string> shareKeepsWaitingNote() const = 0;
    virtual PlumiMood mood() const = 0;
    virtual std::string statusLine() const = 0;
    virtual std::string typingHoldVerb() const = 0;
    virtual std::optional<double> typingHoldLeft() const = 0;
    virtual std::int64_t streak() const = 0;
    virtual DaySummary todaySummary() const = 0;
    virtual std::optional<Recap> unseenRecap() const = 0;

    // --- What they send ---
    virtual void startBreak(std::optional<BreakKind> kind, std::optional<double> duration, Time at) = 0;
    virtual void skipNextBreak(Time at) = 0;
    virtual void snooze(double seconds, AskedFrom from) = 0;
    virtual void pause(std::optional<double> seconds) = 0;
    virtual void pauseUntilTomorrow() = 0;
    virtual void resumeNow() = 0;
    virtual void restartTimers() = 0;
    virtual void toggleRunning() = 0;
    virtual void popoverDidClose() = 0;
    // The status item tells whether the panel shows the timer beside the icon.
    virtual void setMenuBarShowsText(bool value) = 0;
    // The status item tells whether a panel shows it at all.
    virtual void setStatusItemShown(bool) {}

protected:
    MenuModel() = default;
    ~MenuModel() = default;
    MenuModel(const MenuModel&) = default;
    MenuModel& operator=(const MenuModel&) = default;
};

}  // namespace plumi
