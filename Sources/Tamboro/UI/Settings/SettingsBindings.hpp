#pragma once

// The two-way links between the settings controls and the settings record.
// Every write goes through AppModel::update, so the fitting rules run, the
// engine hears of it and the settings are saved; nothing writes the record
// directly.

#include <functional>
#include <optional>
#include <utility>

#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "Tamboro/App/SettingsModel.hpp"

namespace plumi::settingsui {

template <class T>
struct Binding {
    std::function<T()> get;
    std::function<void(T)> set;

    T operator()() const { return get(); }

    // A binding to a fixed value whose writes are dropped (renders, previews).
    static Binding constant(T value) {
        return {[value] { return value; }, [](T) {}};
    }
};

// One field of the settings.
template <class T>
Binding<T> binding(SettingsModel& model, T PlumiSettings::*field) {
    return {[&model, field] { return model.settings().*field; },
            [&model, field](T value) { model.update([&](PlumiSettings& s) { s.*field = std::move(value); }); }};
}

// A seconds field seen as an optional interval that is never empty; an empty
// write leaves the field alone and saves nothing.
Binding<std::optional<double>> some(SettingsModel& model, double PlumiSettings::*field);

// The quick-break interval: empty while quick breaks are off. Setting it
// switches quick breaks on or (empty) off and long breaks on, keeping the
// long rhythm tied to the quick one.
Binding<std::optional<double>> eyeEvery(SettingsModel& model);
// The long-break interval: empty while long breaks are off.
Binding<std::optional<double>> longEvery(SettingsModel& model);
// The nudge interval: empty at 0.
Binding<std::optional<double>> nudgeEvery(SettingsModel& model);

}  // namespace plumi::settingsui
