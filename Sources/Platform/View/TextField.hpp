#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/TextStyle.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi::platform {

struct TextFieldSpec {
    std::string id;
    // The value shown; every edit is reported through `changed`, and the
    // next frame shows what the owner kept.
    std::string text;
    std::function<void(const std::string&)> changed;
    std::string placeholder;
    // Return; without it Return goes on to the window (its default button).
    std::function<void()> submitted;
    TextAlignment alignment = TextAlignment::leading;
    // Default: the foreground at 45 %.
    std::optional<ViewColor> placeholderColor;
    // What a screen reader calls the field; default: the placeholder.
    std::string label;
};

// A one-line text field in the environment's text settings: focused by a
// click or Tab, a caret and a selection set by the mouse (drag, shift-click)
// and the keys (arrows, Home, End, with Shift to select and Control by
// words), copy, cut and paste through the clipboard, typed text through the
// input method with its composition shown underlined, a placeholder while
// empty, and Return to submit. The caret and selection are kept by the
// host under the field's id.
class TextField : public View {
public:
    explicit TextField(TextFieldSpec details);
};

}  // namespace plumi::platform
