#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Color.hpp"

namespace plumi::platform {

// One variation axis of a variable font, by its four-letter tag ("wght",
// "opsz", "wdth") and value.
struct FontAxis {
    std::string tag;
    double value = 0;

    friend bool operator==(const FontAxis&, const FontAxis&) = default;
};

// A font by family and size. `weight` (100...1000) chooses among a family's
// faces; a `wght` axis, when given, sets the weight exactly and overrides it.
// Generic families such as "sans-serif" and "monospace" name the system's.
struct Font {
    std::string family = "sans-serif";
    double size = 13;  // points
    int weight = 400;
    std::vector<FontAxis> axes{};

    friend bool operator==(const Font&, const Font&) = default;
};

enum class TextAlignment { leading, center, trailing };

// How a text is set. `tracking` is extra space between letters, in points;
// `lineSpacing` extra space between lines. `tabularFigures` gives every digit
// the same advance; `upperCase` shows the text in capitals. Lines are aligned
// to each other by `alignment`.
struct TextStyle {
    Font font{};
    Color color = Color::black();
    double tracking = 0;
    double lineSpacing = 0;
    bool tabularFigures = false;
    bool upperCase = false;
    TextAlignment alignment = TextAlignment::leading;
};

// A stretch of a text with its own font or colour; what it leaves out comes
// from the TextStyle.
struct TextRun {
    std::string text{};
    std::optional<Font> font{};
    std::optional<Color> color{};
};

// Where a text may go: wrapped to `width` points when set, and cut to at most
// `lineLimit` lines (0: no limit), ending in an ellipsis when cut.
struct TextWrap {
    std::optional<double> width{};
    int lineLimit = 0;
};

}  // namespace plumi::platform
