#pragma once

// The small set of views every settings page is built from: cards of rows,
// switches, pull-down choices over plain values, durations, limits and
// intervals, the custom-interval stepper, the "more options" fold, and the
// look of the text fields. Controls write only through the binding handed in.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Settings/Limit.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Settings/SettingsBindings.hpp"
#include "Tamboro/UI/Settings/SettingsEnvironment.hpp"

namespace plumi::settingsui {

struct FooterLink {
    std::string title;
    std::function<void()> go;
};

platform::View card(std::optional<std::string> title, std::optional<std::string> footer,
                    std::optional<FooterLink> footerLink, std::vector<platform::View> content);

struct RowSpec {
    std::string title;
    std::optional<std::string> detail;
    bool divider = true;
    bool combined = true;
};
platform::View row(const RowSpec& details, platform::View control);

// Lights the view while the window flashes the row of this title, and gives
// it that title as its identity, the target of a deep link's scroll.
platform::View findable(const platform::View& content, const std::string& title);

platform::View settingSwitch(const std::string& id, const Binding<bool>& isOn);

// The closed face of every pull-down: a text and a chevron on a compact
// secondary sticker button; pressing it opens `entries` under it.
platform::View menuButton(const std::string& id, const std::string& title,
                          std::function<std::vector<MenuEntry>()> entries);

template <class T>
struct Choice {
    std::vector<T> options;
    Binding<T> value;
    std::function<std::string(const T&)> label;

    std::vector<MenuEntry> entries() const {
        std::vector<MenuEntry> out;
        const T current = value();
        for (const T& option : options) {
            auto set = value.set;
            out.push_back({label(option), option == current, [set, option] { set(option); }, false});
        }
        return out;
    }
    platform::View view(const std::string& id) const {
        Choice copy = *this;
        return menuButton(id, label(value()), [copy] { return copy.entries(); });
    }
};

struct CustomRange {
    std::string title;
    double lower = 0;
    double upper = 0;
    double step = 1;
    double start = 0;
};

// The custom-interval stepper of a popover.
struct CustomTime {
    CustomRange range;
    std::function<std::string(double)> label;
    std::function<void(double)> set;

    // Around the stepper in its popover, outside its own 4 pt: the room a
    // desktop popover (GTK's, libadwaita's) keeps between its frame and what
    // it holds, so no button sits on the card's edge.
    static constexpr double popoverMargin = 8;

    // One step of the stepper, snapped to the step grid and kept in bounds.
    static double step(double value, int direction, const CustomRange& range);
    static double clampedStart(std::optional<double> seconds, const CustomRange& range);
    // `value` is the stepper's state, kept by the caller.
    platform::View view(const std::string& id, double value, std::function<void(double)> changed) const;
};

struct TimingChoice {
    Binding<std::optional<double>> seconds;
    std::vector<double> options;
    std::optional<double> recommended;
    std::optional<std::string> offLabel;
    std::optional<CustomRange> custom;
    std::function<std::string(double)> label;
    std::function<std::string(double)> menuLabel;  // none: `label`

    // The values listed: the options, with a value set elsewhere sorted in.
    std::vector<double> values() const;
    // What the menu shows, in order; "custom…" opens the stepper when `openCustom` is given.
    std::vector<MenuEntry> entries(std::function<void()> openCustom = nullptr) const;
    std::string buttonTitle() const;
    platform::View view(const std::string& id) const;
};

// Seconds with "Off" (or the off label) for 0, durations otherwise.
Choice<double> durationChoice(const Binding<double>& seconds, std::vector<double> options,
                              std::optional<std::string> offLabel = std::nullopt);
// Counts, then "No limit"; 0 reads "None".
Choice<Limit> limitChoice(const Binding<Limit>& limit, const std::vector<std::int64_t>& counts);
std::string limitLabel(const Limit& limit);

// The fold over the rest of a page.
std::string foldedText(std::int64_t count);
bool foldIsOpen(SettingsPage page, const platform::Environment& env);
platform::View moreOptions(SettingsPage page, std::int64_t count, std::vector<platform::View> content);

// Text fields: a focusable one-line field of the window's typed text.
platform::View outlinedField(const platform::View& field);
platform::View darkPlaceholder(const platform::View& field, const std::string& text, bool shown,
                               platform::Alignment alignment, std::optional<FontWeight> weight);
struct TextFieldSpec {
    std::string id;
    std::string placeholder;
    std::optional<FontWeight> weight;
    bool trailing = false;  // text aligned to the trailing edge
    std::function<void(const std::string&)> changed;
    std::function<void()> submitted;
    std::string label;  // for screen readers; default: the placeholder
};
platform::View textField(const TextFieldSpec& details);

// A short muted text in the caption style.
platform::View captionText(const std::string& text);

}  // namespace plumi::settingsui
