#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

// The developer's reference page of the design system, "Sticker Sheet": every
// colour role, the type scale, lifts, spacing, radii, lines and motion
// curves beside samples of the sticker components. A still: it reads only
// the colour scheme and its own three control states.
class TokenSheet {
public:
    struct State {
        bool on = true;
        bool off = false;
        int segment = 1;
    };

    struct Swatch {
        platform::ViewColor color;
        std::string name;
        std::string note;
    };
    struct TypeSample {
        TypeToken token;
        std::string sample;
        std::string metrics;  // "body · 14"
    };
    struct CurveEntry {
        std::string name;
        std::function<double(double)> value;
        double duration = 0;
    };

    static const std::vector<Swatch>& swatches();
    static const std::vector<TypeSample>& typeScale();
    static const std::vector<CurveEntry>& curves();
    static constexpr double spacingScale[] = {4, 8, 12, 16, 24, 32, 40};

    // Texts that follow the colour scheme.
    static std::string caption(platform::ColorScheme scheme);
    static std::string raisedNote(platform::ColorScheme scheme);
    static std::string selectedCaption(platform::ColorScheme scheme);
    // A spring's settling time, 4.6 / (z w) with w = 2 pi / response.
    static double settlingTime(const Motion::Spring& spring);
    // The "in the air" tile: the land spring's value 0.04 s into the arrival.
    static double airLift();
    static double airScale();

    // The sheet keeps its control states here; a new sheet starts afresh.
    std::shared_ptr<State> state = std::make_shared<State>();

    platform::View body() const;

    // Identities, for inspection.
    static std::string swatchId(std::size_t index) { return "sheet.swatch." + std::to_string(index); }
    static std::string sectionId(const std::string& title) { return "sheet.section." + title; }
    static constexpr const char* captionId = "sheet.caption";
    static constexpr const char* raisedNoteId = "sheet.raised.note";
    static constexpr const char* selectedCaptionId = "sheet.selected.caption";
    static constexpr const char* breakScreenId = "sheet.breakScreen";
    static constexpr const char* airTileId = "sheet.air";
    static constexpr const char* landedTileId = "sheet.landed";

private:
    platform::View colors() const;
    platform::View type() const;
    platform::View elevation(platform::ColorScheme scheme) const;
    platform::View spacing() const;
    platform::View motion() const;
    platform::View controls() const;
    platform::View states(platform::ColorScheme scheme) const;
    platform::View breakScreen() const;
};

}  // namespace plumi
