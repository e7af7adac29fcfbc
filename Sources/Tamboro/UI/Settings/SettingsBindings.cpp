/*
 * Presents a seconds value and its on/off state as one optional number, so that a single menu can
 * offer intervals and "off" together. Each read takes the current settings afresh, and each write
 * changes the fields it concerns within one model update. The bindings hold a reference to the
 * model, which must outlive them.
 */
#include "Tamboro/UI/Settings/SettingsBindings.hpp"

namespace plumi::settingsui {

Binding<std::optional<double>> some(SettingsModel& model, double PlumiSettings::*field) {
    return {[&model, field]() -> std::optional<double> { return model.settings().*field; },
            [&model, field](std::optional<double> value) {
                if (!value) return;
                model.update([&](PlumiSettings& s) { s.*field = *value; });
            }};
}

Binding<std::optional<double>> eyeEvery(SettingsModel& model) {
    return {[&model]() -> std::optional<double> {
                const PlumiSettings& s = model.settings();
                if (!s.eyeBreaksEnabled) return std::nullopt;
                return s.workInterval;
            },
            [&model](std::optional<double> value) {
                model.update([&](PlumiSettings& s) {
                    // Copied before any field changes, because the fit at the end takes the
                    // settings as they were before this write.
                    const PlumiSettings previous = s;
                    if (value) {
                        s.eyeBreaksEnabled = true;
                        s.workInterval = *value;
                    } else {
                        // workInterval keeps its last value while quick breaks are off. Long
                        // breaks are switched on so this write can't leave both kinds off.
                        s.eyeBreaksEnabled = false;
                        s.longBreaksEnabled = true;
                    }
                    s.fitMoveToEyeBreaks(previous);
                });
            }};
}

Binding<std::optional<double>> longEvery(SettingsModel& model) {
    return {[&model]() -> std::optional<double> {
                const PlumiSettings& s = model.settings();
                if (!s.longBreaksEnabled) return std::nullopt;
                return s.moveInterval;
            },
            [&model](std::optional<double> value) {
                model.update([&](PlumiSettings& s) {
                    if (value) {
                        s.longBreaksEnabled = true;
                        s.moveInterval = *value;
                    } else {
                        // Only the flag changes; moveInterval stays stored.
                        s.longBreaksEnabled = false;
                    }
                });
            }};
}

Binding<std::optional<double>> nudgeEvery(SettingsModel& model) {
    return {[&model]() -> std::optional<double> {
                const double v = model.settings().nudgeInterval;
                // There is no separate flag here: zero or less reads as off, and an empty write
                // stores 0.
                if (v > 0) return v;
                return std::nullopt;
            },
            [&model](std::optional<double> value) {
                model.update([&](PlumiSettings& s) { s.nudgeInterval = value ? *value : 0; });
            }};
}

}  // namespace plumi::settingsui
