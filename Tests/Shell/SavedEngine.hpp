#pragma once

// The engine's saved state as a running app leaves it, for a test that
// starts the app on a data folder of its own.

#include <ctime>
#include <filesystem>
#include <fstream>

#include "Support/PinnedClock.hpp"

namespace shelltest {

// An engine saved just now, not paused, whose work timer has counted
// `worked` seconds.
inline void writeEngineWorked(const std::filesystem::path& data, double worked) {
    const std::time_t now = testsupport::pinnedNowSeconds();  // the app's clock too
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    std::ofstream(data / "engine.json") << R"({"manualPause":false,"savedAt":")" << stamp << R"(","snoozeDay":")"
                                        << stamp
                                        << R"(","snoozesThisBreak":0,"snoozesToday":0,"stopped":false,"workElapsed":)"
                                        << worked << "}";
}

}  // namespace shelltest
