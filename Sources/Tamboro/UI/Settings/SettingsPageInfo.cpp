/*
 * Maps settings pages to and from the numbers 0 to 4 and looks up the fixed facts of each. The
 * number is the index into both the table here and `allSettingsPages`, so those two lists and the
 * switch in `rawValue` must keep one order. A raw tab number goes through `settingsPageFrom`,
 * which turns away a bad one before it can index anything, and `shownPage` then falls back to
 * Breaks.
 */
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"

namespace plumi::settingsui {

const SettingsPageInfo& pageInfo(SettingsPage page) {
    static const std::array<SettingsPageInfo, 5> table{{
        {"Breaks", "eye.fill", Surface::time, "How often you rest, and what a break looks like.", PlumiMood::gazing},
        {"Nudges", "sparkles", Surface::plumi, "Quick nudges to blink, sit up tall, and breathe.",
         PlumiMood::stretching},
        {"Auto-pause", "pause.fill", Surface::live, "Plumi waits while you're on a call, watching, playing, or typing.",
         PlumiMood::humming},
        {"General", "gearshape.fill", Surface::card, "Starting up, the menu bar, sounds, and work hours.",
         PlumiMood::sleeping},
        {"Plumi", "heart.fill", Surface::personality, "Your crew, today's Plumi, and every flavor it could be.",
         std::nullopt},
    }};
    return table[static_cast<std::size_t>(rawValue(page))];
}

const char* headerLine(SettingsPage page, bool statusItemShown) {
    if (page == SettingsPage::general && !statusItemShown) return "Starting up, sounds, and work hours.";
    return pageInfo(page).headerLine;
}

int rawValue(SettingsPage page) {
    switch (page) {
        case SettingsPage::breaks: return 0;
        case SettingsPage::reminders: return 1;
        case SettingsPage::smartPause: return 2;
        case SettingsPage::general: return 3;
        case SettingsPage::plumi: return 4;
    }
    // Reached only by a value that is none of the enumerators; 0 keeps the lookup in `pageInfo`
    // inside its table.
    return 0;
}

std::optional<SettingsPage> settingsPageFrom(int raw) {
    if (raw < 0 || raw > 4) return std::nullopt;
    return allSettingsPages[static_cast<std::size_t>(raw)];
}

SettingsPage shownPage(int tab) { return settingsPageFrom(tab).value_or(SettingsPage::breaks); }

}  // namespace plumi::settingsui
