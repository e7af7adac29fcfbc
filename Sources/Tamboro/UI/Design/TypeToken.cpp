/*
 * Turns a type token into the look of a text. Font, tracking and line spacing are looked up
 * separately, typeSettings lays them over a base, and typeStyle writes the result into the
 * environment of a view, where the texts inside pick it up.
 */
#include "Tamboro/UI/Design/TypeToken.hpp"

#include "Platform/View/EnvironmentKeys.hpp"

namespace plumi {

platform::Font font(TypeToken token, std::optional<FontWeight> weight, const Fonts::Families& families) {
    // Reaches the body tokens only; the display tokens and the label return before using it, so a
    // weight passed with them has no effect.
    FontWeight bodyWeight = weight.value_or(FontWeight::medium);
    switch (token) {
        case TypeToken::breakTitle: return Theme::display(40, 100, families);
        case TypeToken::windowTitle: return Theme::display(32, 100, families);
        case TypeToken::title: return Theme::display(20, 100, families);
        case TypeToken::numeral: return Theme::display(40, 85, families);
        case TypeToken::numeralMedium: return Theme::display(32, 85, families);
        case TypeToken::numeralSmall: return Theme::display(20, 85, families);
        case TypeToken::lead: return Theme::body(20, bodyWeight, families);
        case TypeToken::body: return Theme::body(14, bodyWeight, families);
        case TypeToken::callout: return Theme::body(13, bodyWeight, families);
        case TypeToken::caption: return Theme::body(12, bodyWeight, families);
        case TypeToken::label: return platform::Font{.family = "monospace", .size = 11, .weight = 700};
    }
    // Reached only by a value outside the enumerators; it then gets the callout's font.
    return Theme::body(13, bodyWeight, families);
}

double tracking(TypeToken token) {
    switch (token) {
        case TypeToken::breakTitle: return -0.4;
        case TypeToken::windowTitle: return -0.3;
        case TypeToken::label: return 0.8;
        default: return 0;
    }
}

double lineSpacing(TypeToken token) {
    switch (token) {
        case TypeToken::lead: return 4;
        case TypeToken::body:
        case TypeToken::callout: return 2;
        default: return 0;
    }
}

platform::TextSettings typeSettings(TypeToken token, std::optional<FontWeight> weight,
                                    const platform::TextSettings& base, const Fonts::Families& families) {
    platform::TextSettings s = base;
    s.font = font(token, weight, families);
    s.tracking = tracking(token);
    s.lineSpacing = lineSpacing(token);
    s.monospacedDigits = true;
    // Other tokens leave the case as base has it, so a base that is already upper case stays so
    // under a body token.
    if (token == TypeToken::label) s.textCase = platform::TextCase::upper;
    return s;
}

platform::View typeStyle(const platform::View& view, TypeToken token, std::optional<FontWeight> weight) {
    // The base is what the environment holds around the view, so settings no token touches come
    // through unchanged.
    return view.transformEnvironment([token, weight](const platform::Environment& env) {
        return env.with(platform::textSettingsKey, typeSettings(token, weight, env[platform::textSettingsKey]));
    });
}

}  // namespace plumi
