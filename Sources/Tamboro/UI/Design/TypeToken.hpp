#pragma once

#include <array>
#include <optional>

#include "Platform/TextStyle.hpp"
#include "Platform/View/TextSettings.hpp"
#include "Platform/View/View.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"

namespace plumi {

// The type scale. Views never name a font: they apply a token.
enum class TypeToken {
    breakTitle,
    windowTitle,
    title,
    numeral,
    numeralMedium,
    numeralSmall,
    lead,
    body,
    callout,
    caption,
    label,
};

inline constexpr std::array allTypeTokens{
    TypeToken::breakTitle,    TypeToken::windowTitle,  TypeToken::title, TypeToken::numeral,
    TypeToken::numeralMedium, TypeToken::numeralSmall, TypeToken::lead,  TypeToken::body,
    TypeToken::callout,       TypeToken::caption,      TypeToken::label,
};

// The token's font. Body tokens take `weight` (medium when absent); the
// display tokens and `label` keep their own.
platform::Font font(TypeToken token, std::optional<FontWeight> weight = std::nullopt,
                    const Fonts::Families& families = Fonts::installed());
// Extra space between letters, points: −0.4, −0.3 for the two big titles,
// +0.8 for labels, 0 for the rest.
double tracking(TypeToken token);
// Extra space between lines: 4 for lead, 2 for body and callout, else 0.
double lineSpacing(TypeToken token);

// The text settings a token gives on top of `base`: font, tracking, line
// spacing, monospaced digits and, for labels, upper case.
platform::TextSettings typeSettings(TypeToken token, std::optional<FontWeight> weight,
                                    const platform::TextSettings& base,
                                    const Fonts::Families& families = Fonts::installed());

// Sets the text of a view in a token.
platform::View typeStyle(const platform::View& view, TypeToken token, std::optional<FontWeight> weight = std::nullopt);

}  // namespace plumi
