#pragma once

// What the settings window reads of the app model and the commands it
// sends; the model implements it and the shell hands it to the window.

#include <functional>
#include <optional>
#include <string>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Sensing/DetectorStatus.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "Tamboro/App/ModelProperty.hpp"
#include "Tamboro/App/ModelTypes.hpp"
#include "Tamboro/App/SmartPauseWaiting.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"

namespace plumi {

class SettingsModel : public virtual SmartPauseWaiting {
public:
    // --- What it reads ---
    virtual ModelChanges& registrar() = 0;
    virtual const ModelClock& clock() const = 0;
    virtual const Calendar& calendar() const = 0;
    virtual Time now() const = 0;
    virtual double nextTickDelay() const = 0;
    virtual const PlumiSettings& settings() const = 0;
    virtual const PlumiLife& life() const = 0;
    virtual const PlumiDay& today() const = 0;
    virtual const Phase& phase() const = 0;
    virtual const std::optional<HoldReason>& hold() const = 0;
    virtual PlumiMood mood() const = 0;
    virtual std::string statusLine() const = 0;
    virtual bool canIgnoreSmartPause() const = 0;
    virtual bool notWaitingShown() const = 0;
    virtual std::optional<std::string> shareKeepsWaitingNote() const = 0;
    virtual const DetectorStatus& detectorStatus() const = 0;
    // Whether this desktop tells the app when the user steps away.
    virtual bool timeAwaySeen() const { return true; }
    // Whether this desktop tells the app of key presses.
    virtual bool keyPressesSeen() const { return true; }
    virtual const std::optional<std::string>& loginItemError() const = 0;
    virtual bool menuBarShowsText() const = 0;
    // Whether a panel shows the app's item on this desktop at all.
    virtual bool statusItemShown() const { return true; }
    virtual const std::optional<SettingsTurn>& settingsTurn() const = 0;

    // --- What it sends ---
    virtual void update(const std::function<void(PlumiSettings&)>& change) = 0;
    virtual void renamePlumi(std::string name) = 0;
    virtual void toggleRunning() = 0;
    virtual void previewBreak(double seconds, Time at) = 0;
    virtual void previewToast(const Toast& toast) = 0;
    virtual void ignoreCurrentCapture() = 0;
    // The window clears the turn it handled and records the login item's answer.
    virtual void setSettingsTurn(std::optional<SettingsTurn> value) = 0;
    virtual void setLoginItemError(std::optional<std::string> value) = 0;

protected:
    SettingsModel() = default;
    ~SettingsModel() = default;
    SettingsModel(const SettingsModel&) = default;
    SettingsModel& operator=(const SettingsModel&) = default;
};

}  // namespace plumi
