#pragma once

#include <functional>
#include <string>

#include "Platform/View/View.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"

namespace plumi {

// A two-part primary button: the main half runs `action`; the chevron half
// asks for the menu of further choices (`showChoices`, given the half's
// frame in window points, to open the menu under it). It always looks like
// a primary button on a light surface: only the style's size and iconOnly
// count, and a disabled environment does not dim it.
struct StickerSplitButton {
    std::string id;  // the halves are "<id>.main" and "<id>.choices"
    std::string title;
    std::string choicesLabel;  // tooltip and accessible name of the chevron half
    std::function<void()> action;
    std::function<void()> showChoices;
    StickerButtonStyle style;

    platform::View view() const;
};

}  // namespace plumi
