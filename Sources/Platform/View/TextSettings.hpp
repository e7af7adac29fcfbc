#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/TextStyle.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi::platform {

enum class TextCase { asWritten, upper, lower };

// How text is set, taken from the environment by every Text.
struct TextSettings {
    Font font;
    double tracking = 0;     // extra space between letters, points
    double lineSpacing = 0;  // extra space between lines, points
    bool monospacedDigits = false;
    TextCase textCase = TextCase::asWritten;
    std::optional<int> lineLimit;   // none: as many lines as fit
    double minimumScaleFactor = 1;  // the text may shrink to this factor before it is cut
    TextAlignment alignment = TextAlignment::leading;
};

// One run of a text with its own colour or font on top of the settings.
struct TextSpan {
    std::string text;
    std::optional<ViewColor> color;
    std::optional<Font> font;
    std::optional<int> weight;  // the settings' font at another weight
};

}  // namespace plumi::platform
