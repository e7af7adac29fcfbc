#pragma once

// What the first-run welcome page reads of the app model and the commands it
// sends; the model implements it and the shell hands it to the page.

#include <optional>
#include <string>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "Tamboro/App/ModelTypes.hpp"

namespace plumi {

class WelcomeModel {
public:
    // --- What it reads ---
    virtual const ModelClock& clock() const = 0;
    virtual const PlumiSettings& settings() const = 0;
    virtual const PlumiLife& life() const = 0;
    virtual const PlumiDay& today() const = 0;
    virtual std::optional<std::string> loginItemUnavailable() const = 0;

    // --- What it sends ---
    virtual void completeWelcome(std::optional<WelcomeRhythm> rhythm, std::optional<bool> openAtLogin, bool start) = 0;
    virtual void previewBreak(double seconds, Time at) = 0;

protected:
    WelcomeModel() = default;
    ~WelcomeModel() = default;
    WelcomeModel(const WelcomeModel&) = default;
    WelcomeModel& operator=(const WelcomeModel&) = default;
};

}  // namespace plumi
