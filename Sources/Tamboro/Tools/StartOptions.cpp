/*
 * Keeps the start options in one table and looks up rows, switch names and requests in it.
 */
#include "Tamboro/Tools/StartOptions.hpp"

#include <algorithm>

#include "PlumiCore/Foundation/EnumRows.hpp"

namespace plumi {

namespace {

constexpr StartOptionInfo startOptionRows[] = {
    {StartOption::demoBreak, "--demo-break", "", "show a 12-second preview break"},
    {StartOption::openSettings, "--open-settings", "", "open the settings window"},
    {StartOption::openCollage, "--open-collage", "", "open the settings at this week's crew"},
    {StartOption::enableLaunchAtLogin, "--enable-launch-at-login", "", "open Tamboro when you log in"},
    {StartOption::e2eReview, "--e2e-review", "[folder]", "run the end-to-end review in the live app"},
};

// startOption() uses the enum value as an index, so a row out of order would answer for another
// option; this stops the build instead.
static_assert(rowsFollowTheEnum(startOptionRows, &StartOptionInfo::option),
              "each StartOption has its row, in the enum's order");

}  // namespace

std::span<const StartOptionInfo> startOptions() { return startOptionRows; }

// The count value has no row and must not be passed.
const StartOptionInfo& startOption(StartOption option) { return startOptionRows[static_cast<std::size_t>(option)]; }

const char* switchName(StartOption option) { return startOption(option).name; }

bool asks(const std::vector<std::string>& options, StartOption option) {
    // The whole string has to match, so a switch with anything attached isn't found.
    return std::find(options.begin(), options.end(), switchName(option)) != options.end();
}

}  // namespace plumi
