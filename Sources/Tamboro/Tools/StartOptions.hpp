#pragma once

// The five options of a normal start, as rows like the developer modes':
// the switch, what it takes and its line in the README. A new option is its
// enum value, its row, and what the shell does for it.

#include <span>
#include <string>
#include <vector>

namespace plumi {

// In the order the README lists them.
enum class StartOption {
    demoBreak,
    openSettings,
    openCollage,
    enableLaunchAtLogin,
    e2eReview,
    // Not an option: how many there are. New ones go above it.
    count,
};

struct StartOptionInfo {
    StartOption option;
    const char* name;       // the switch
    const char* arguments;  // as the README lists them
    const char* summary;    // the README's words
};

std::span<const StartOptionInfo> startOptions();
const StartOptionInfo& startOption(StartOption option);
const char* switchName(StartOption option);

// Whether `options` hold the option's switch.
bool asks(const std::vector<std::string>& options, StartOption option);

}  // namespace plumi
