/*
 * Builds a line of statistics as coloured text spans and sets the token's font and tracking for
 * the whole run through the environment.
 */
#include "Tamboro/UI/Design/StatLine.hpp"

#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

// Two stats give five spans: value, label, separator, value, label. No stats give an empty run.
std::vector<platform::TextSpan> StatLine::spans() const {
    std::vector<platform::TextSpan> out;
    const platform::Font bold = font(token, FontWeight::bold);
    for (std::size_t i = 0; i < stats.size(); ++i) {
        if (i > 0) out.push_back({" \u00B7 ", Role::textMuted()});
        out.push_back({stats[i].value, Role::text(), bold});
        out.push_back({" " + stats[i].label, Role::textMuted()});
    }
    return out;
}

platform::View StatLine::view() const {
    const TypeToken t = token;
    return platform::Text(spans()).transformEnvironment([t](const platform::Environment& env) {
        // Changes a copy, so the other text settings from the environment stay as they were.
        platform::TextSettings s = env[platform::textSettingsKey];
        s.font = font(t);
        s.tracking = tracking(t);
        return env.with(platform::textSettingsKey, s);
    });
}

}  // namespace plumi
