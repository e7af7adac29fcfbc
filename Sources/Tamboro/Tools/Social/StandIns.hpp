#pragma once

// Stand-ins for the shared promo props and demo cast until they land: the
// scenes are written against these names and signatures.

#include <optional>
#include <string>
#include <vector>

#include "Platform/Color.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/Recap.hpp"

namespace plumi {

struct SceneTime {
    double t = 0;
    double duration = 0;
    Time origin;
    std::vector<double> cues;
};

struct VideoCast {
    PlumiDay hero;
    PlumiDay today;  // the idle model's today
    Recap week;
    Recap month;
    static Time base();
    static VideoCast make();
};

// The heads-up note of the cast's heads-up model, 410 x 132 points.
platform::View headsUpNote(const VideoCast& cast);
// The break screen of the cast's on-break model, laid out at `size`.
platform::View breakScreen(const VideoCast& cast, platform::Size size);

platform::View paperBackdrop();
platform::View chalkBackdrop(double scale);
platform::View fakeDesktop(platform::Size size);
platform::View cursorView(bool pressed);
platform::View mysteryPlumi();
platform::View fakeButton(const std::string& label, std::optional<std::string> icon, platform::Color fill, bool pressed,
                          bool menu);
platform::View stickerWipe(double progress, platform::Color color, const PlumiDay& hero, platform::Size canvas);
platform::View videoNudge(WellnessKind kind, const PlumiDay& day, const SceneTime& time, double at,
                          std::optional<double> leaving, bool stringFades);

}  // namespace plumi
