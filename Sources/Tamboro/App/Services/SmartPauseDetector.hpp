#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "PlumiCore/Sensing/DetectorStatus.hpp"

namespace plumi::app {

// Decides from what the computer is doing whether a break must wait. The app
// model polls it every third tick; a failed platform query reads as not in use.
class SmartPauseDetector {
public:
    virtual ~SmartPauseDetector() = default;

    // One detection pass: refreshes `status()` as a whole and returns the
    // activity that holds breaks now, if any.
    virtual std::optional<SmartActivity> poll(const PlumiSettings& settings) = 0;
    // Refreshes only `status().dictating`.
    virtual void refreshDictation(const PlumiSettings& settings) = 0;
    virtual const DetectorStatus& status() const = 0;

    // The capture now going on does not count as sharing until it ends.
    virtual bool ignoreCurrentCapture() const = 0;
    virtual void setIgnoreCurrentCapture(bool ignore) = 0;

    // The reader that names the apps capturing the screen. `handler` is told,
    // on the main thread, whenever that set of apps changed; an empty
    // function removes it.
    virtual void setCaptureChangeHandler(std::function<void()> handler) = 0;
    virtual void startCaptureLog() = 0;
    // Returns once the reader has stopped.
    virtual void stopCaptureLog() = 0;
    // The apps the reader last saw capturing the screen, read under its
    // lock from any thread; nothing while it knows of none or keeps no log.
    virtual std::optional<std::vector<std::string>> latestCapturers() const = 0;
};

}  // namespace plumi::app
