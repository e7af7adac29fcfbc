#pragma once

#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/View.hpp"

namespace plumi {

// The text of a view in lower case, whatever case it was written in.
inline platform::View lowerCased(const platform::View& view) {
    return view.transformEnvironment([](const platform::Environment& env) {
        platform::TextSettings s = env[platform::textSettingsKey];
        s.textCase = platform::TextCase::lower;
        return env.with(platform::textSettingsKey, s);
    });
}

// At most `lines` lines (cut with an ellipsis).
inline platform::View lineLimit(const platform::View& view, int lines) {
    return view.transformEnvironment([lines](const platform::Environment& env) {
        platform::TextSettings s = env[platform::textSettingsKey];
        s.lineLimit = lines;
        return env.with(platform::textSettingsKey, s);
    });
}

}  // namespace plumi
