#pragma once

#include <cstdint>
#include <string>

namespace plumi::app {

// A hold against idle system sleep, taken during a long break.
class KeepAwake {
public:
    // Names the hold in the system's power tools.
    static constexpr const char* longBreakName = "Tamboro long break";

    virtual ~KeepAwake() = default;
    // Takes a hold; returns its identifier, or 0 when none could be taken.
    virtual std::uint32_t hold(const std::string& name) = 0;
    virtual void release(std::uint32_t id) = 0;
};

}  // namespace plumi::app
