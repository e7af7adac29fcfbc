#pragma once

// What is fixed per settings page: its sidebar title and symbol, its accent
// surface, the line and the mascot mood of its header.

#include <array>
#include <optional>
#include <string>

#include "Tamboro/App/SettingsModel.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"
#include "Tamboro/UI/Design/Surface.hpp"

namespace plumi::settingsui {

inline constexpr std::array allSettingsPages{SettingsPage::breaks, SettingsPage::reminders, SettingsPage::smartPause,
                                             SettingsPage::general, SettingsPage::plumi};

struct SettingsPageInfo {
    const char* title;
    const char* symbol;
    Surface accent;
    const char* headerLine;
    std::optional<PlumiMood> headerMood;  // none: no header mascot
};

const SettingsPageInfo& pageInfo(SettingsPage page);
// The page header's line; General's names the menu bar only where a panel
// shows the app's item.
const char* headerLine(SettingsPage page, bool statusItemShown);
int rawValue(SettingsPage page);
// Nothing outside 0 to 4.
std::optional<SettingsPage> settingsPageFrom(int raw);
// The page a tab shows: Breaks for any tab outside 0 to 4.
SettingsPage shownPage(int tab);

}  // namespace plumi::settingsui
