#pragma once

#include <optional>
#include <string_view>

#include "Platform/Geometry.hpp"
#include "Platform/Path.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"

// The product's lettering as two outlines in two colours.
namespace plumi::Wordmark {

// Each outline's box in lettering units: exactly the box of its points.
inline constexpr platform::Rect firstWordBox{43, -815, 3067, 897};
inline constexpr platform::Rect secondWordBox{3179, -772, 4362, 854};

std::string_view firstWordData();
std::string_view secondWordData();
// Parsed once, on first use.
const platform::Path& firstWordOutline();
const platform::Path& secondWordOutline();

// The outline placed in `r`: the box's top-left corner on r's, the box's
// width on r's width (one scale for both axes, so it is never distorted).
platform::Path fitted(const platform::Path& path, const platform::Rect& box, const platform::Rect& r);

}  // namespace plumi::Wordmark

namespace plumi {

// The wordmark: the lettering on one baseline or in two lines, optionally
// led by the logo mascot. `size` is the length of 1000 lettering units.
struct WordmarkLockup {
    double size = 0;
    platform::ViewColor firstWord;
    platform::ViewColor secondWord;
    bool stacked = false;
    bool icon = false;

    // Where everything goes, from the lockup's top-left corner.
    struct Layout {
        platform::Size size;
        std::optional<platform::Rect> logo;
        platform::Rect firstWord;
        platform::Rect secondWord;
    };

    // What a screen reader reads for the whole lockup, which is one element.
    static constexpr std::string_view accessibilityLabel = "Tamboro";

    Layout layout() const;
    // The logo (identity "wordmark.logo") and the two words ("wordmark.first",
    // "wordmark.second") in a row, as `layout` places them.
    platform::View view() const;
};

}  // namespace plumi
