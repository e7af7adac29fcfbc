#pragma once

#include <optional>
#include <string>

#include "Platform/View/Leaves.hpp"
#include "Platform/View/View.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

// The two looks most texts of the app's windows take.
namespace plumi {

// A text in a type token, at its own weight unless one is given.
inline platform::View styled(const std::string& text, TypeToken token,
                             std::optional<FontWeight> weight = std::nullopt) {
    return typeStyle(platform::Text(text), token, weight);
}

// A view in the muted text colour.
inline platform::View muted(const platform::View& view) { return view.foregroundColor(Role::textMuted()); }

}  // namespace plumi
