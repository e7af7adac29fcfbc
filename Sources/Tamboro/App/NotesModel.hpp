#pragma once

// What the floating notes (heads-up note, countdown pill, toasts and nudge
// cards) read of the app model and the commands they send; the model
// implements it and the shell hands it to them.

#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Engine/BreakEngine.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "Tamboro/App/ModelProperty.hpp"
#include "Tamboro/App/ModelTypes.hpp"
#include "Tamboro/App/Services/BreakScreenPhase.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"

namespace plumi {

class NotesModel {
public:
    // --- What they read ---
    virtual ModelChanges& registrar() = 0;
    virtual Time now() const = 0;
    // The engine's answers (whether a skip or a wait is allowed), read only.
    virtual const BreakEngine& engine() const = 0;
    virtual const PlumiSettings& settings() const = 0;
    virtual const PlumiDay& today() const = 0;
    virtual const std::optional<HoldReason>& hold() const = 0;
    virtual double secondsUntilBreak() const = 0;
    virtual BreakKind upcomingKind() const = 0;
    virtual bool dragging() const = 0;
    virtual bool typingNow() const = 0;
    virtual const std::optional<std::int64_t>& snoozesRemaining() const = 0;
    virtual bool canSnooze() const = 0;
    virtual bool ignoringSmartPause() const = 0;
    virtual const std::optional<SmartActivity>& rawSmartActivity() const = 0;
    virtual const std::optional<SmartActivity>& breatherAfter() const = 0;
    virtual const std::optional<BreakScreenPhase>& breakScreen() const = 0;
    virtual PlumiMood typingAlongMood() const = 0;
    virtual std::string typingHoldVerb() const = 0;
    virtual std::optional<double> typingHoldLeft() const = 0;
    // The apps capturing the screen as the detector last heard, for the notes
    // that hide from a recording; none before it has heard.
    virtual std::optional<std::vector<std::string>> latestCapturers() const = 0;

    // --- What they send ---
    virtual void startBreak(std::optional<BreakKind> kind, std::optional<double> duration, Time at) = 0;
    virtual void skipNextBreak(Time at) = 0;
    virtual void snooze(double seconds, AskedFrom from) = 0;
    virtual void afterThis(AskedFrom from) = 0;
    virtual void headsUpTimeIsUp() = 0;
    virtual void noticeTyping() = 0;
    virtual void noticeDictation() = 0;
    // A recap toast's click: the crew at that week or month.
    virtual void openCrew(Recap::Period period, Time date) = 0;

protected:
    NotesModel() = default;
    ~NotesModel() = default;
    NotesModel(const NotesModel&) = default;
    NotesModel& operator=(const NotesModel&) = default;
};

}  // namespace plumi
