#pragma once

#include <optional>
#include <string>

#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi::promo {

// A look-alike of a toolbar button for staged scenes: an optional symbol,
// the label in lower case and an optional menu chevron on a small sticker.
// Pressed, it sits down on its shadow.
struct FakeButton {
    std::string label;
    std::optional<std::string> icon;  // a symbol name
    platform::ViewColor fill;
    bool pressed = false;
    bool menu = false;

    static constexpr double lift = 1.5;
    platform::View view() const;
};

}  // namespace plumi::promo
