/*
 * Wraps a string in a text view whose font, alignment and line spacing are set through the
 * environment.
 */
#include "Tamboro/Tools/Social/SocialText.hpp"

#include "Platform/View/Views.hpp"

namespace plumi {

platform::View socialText(const std::string& text, const platform::Font& font, platform::TextAlignment alignment,
                          double lineSpacing) {
    // The lambda holds its own copies, since it can run after this call has returned and the
    // `font` reference is gone.
    return platform::Text(text).transformEnvironment([font, alignment, lineSpacing](const platform::Environment& env) {
        platform::TextSettings s = env[platform::textSettingsKey];
        s.font = font;
        s.alignment = alignment;
        s.lineSpacing = lineSpacing;
        return env.with(platform::textSettingsKey, s);
    });
}

}  // namespace plumi
