#pragma once

// The app's own start options, as rows like the developer modes': the
// switch, what it takes, its line of the help, and whether it starts the
// app at all. A new option is its enum value, its row, and what the shell
// does for it.

#include <span>
#include <string>
#include <vector>

namespace plumi {

// In the order the help lists them.
enum class StartOption {
    openSettings,
    openCollage,
    demoBreak,
    enableLaunchAtLogin,
    e2eReview,
    help,
    version,
    // Not an option: how many there are. New ones go above it.
    count,
};

struct StartOptionInfo {
    StartOption option;
    const char* name;       // the switch
    const char* arguments;  // as the help shows them
    const char* summary;    // the help's words
    // False for the options that only answer ("--help", "--version"):
    // asked anywhere, they answer and nothing starts.
    bool starts;
    const char* moreUsage = nullptr;  // a second help line, after the column
};

std::span<const StartOptionInfo> startOptions();
const StartOptionInfo& startOption(StartOption option);
const char* switchName(StartOption option);

// Whether `options` hold the option's switch.
bool asks(const std::vector<std::string>& options, StartOption option);

}  // namespace plumi
