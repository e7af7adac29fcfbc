#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pango/pango.h>

#include "Platform/Handles.hpp"
#include "Platform/TextLayout.hpp"
#include "Platform/TextStyle.hpp"

namespace plumi::platform {

// The face a font request ends up with.
struct ResolvedFace {
    std::string family;
    std::filesystem::path file;
};

// Sets text with Pango over fontconfig. It lists the fonts fontconfig knows
// when it is made, so register the app's fonts first (registerFontFolder).
// Layout is done without hinting and with fractional glyph positions, so a
// text measures the same at every scale. Main thread only.
class Typesetter {
public:
    // Characters laid out at most; the rest of a longer text is cut.
    static constexpr std::size_t longestText = 4000;

    Typesetter();

    TextLayout layout(std::string_view text, const TextStyle& style, const TextWrap& wrap = {}) const;
    TextLayout layout(const std::vector<TextRun>& runs, const TextStyle& style, const TextWrap& wrap = {}) const;

    // Every installed family name, spelled as installed.
    std::vector<std::string> families() const;
    // Whether a family of exactly this name (case counts) is installed.
    bool hasFamily(std::string_view name) const;
    // The family and file a font request is served by: a fallback face when
    // the family is missing. Nothing when no font loads at all.
    std::optional<ResolvedFace> resolve(const Font& font) const;

private:
    GObjectHandle<PangoFontMap> fontMap_;
    GObjectHandle<PangoContext> context_;
};

// The Pango description of a font: family, absolute size, weight and the
// variation axes ("wght=800,opsz=40").
PangoFontDescriptionHandle describe(const Font& font);

}  // namespace plumi::platform
