#pragma once

// What the crew page reads of the app model and the commands it sends; the
// model implements it and the shell hands it to the page.

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/History/BreakHistory.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/App/Services/SoundPlayer.hpp"

namespace plumi {

class CrewModel {
public:
    // --- What it reads ---
    virtual const Calendar& calendar() const = 0;
    virtual Time now() const = 0;
    virtual const PlumiLife& life() const = 0;
    virtual const PlumiDay& today() const = 0;
    virtual const BreakHistory& history() const = 0;

    // --- What it sends ---
    virtual void playFun(app::SoundPlayer::Cue cue) = 0;
    virtual void markSeen(const Recap& recap) = 0;

protected:
    CrewModel() = default;
    ~CrewModel() = default;
    CrewModel(const CrewModel&) = default;
    CrewModel& operator=(const CrewModel&) = default;
};

}  // namespace plumi
