#pragma once

// What the break screen reads of the app model and the commands it sends;
// the model implements it and the shell hands it to the break screen.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "PlumiCore/Engine/BreakEngine.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "Tamboro/App/ModelProperty.hpp"
#include "Tamboro/App/ModelTypes.hpp"
#include "Tamboro/App/Services/BreakScreenPhase.hpp"
#include "Tamboro/App/SmartPauseWaiting.hpp"

namespace plumi {

class BreakModel : public virtual SmartPauseWaiting {
public:
    // --- What it reads ---
    virtual ModelChanges& registrar() = 0;
    virtual const ModelClock& clock() const = 0;
    virtual const Calendar& calendar() const = 0;
    virtual Time now() const = 0;
    // The engine's answers (whether the break may end or be skipped yet).
    virtual const BreakEngine& engine() const = 0;
    virtual const PlumiSettings& settings() const = 0;
    virtual const PlumiDay& today() const = 0;
    virtual const Phase& phase() const = 0;
    virtual bool canSnooze() const = 0;
    virtual std::int64_t streak() const = 0;
    virtual const std::optional<BreakScreenPhase>& breakScreen() const = 0;
    virtual const std::string& breakTitle() const = 0;
    virtual const std::string& breakSubtitle() const = 0;
    virtual const std::optional<std::string>& breakHint() const = 0;
    virtual const Uuid& revealToken() const = 0;
    // Where the break screen's own log is written.
    virtual const std::filesystem::path& dataFolder() const = 0;

    // --- What it sends ---
    // Ends the break, or skips it (`force`: the emergency exit of a break
    // that allows no skipping), stamped with `at`, the time the user asked.
    virtual void endBreak(Time at) = 0;
    virtual void skipBreak(Time at, bool force) = 0;
    virtual void snooze(double seconds, AskedFrom from) = 0;
    virtual void setBreakHint(std::optional<std::string> value) = 0;
    virtual void closeBreakScreen() = 0;

protected:
    ~BreakModel() = default;
};

}  // namespace plumi
