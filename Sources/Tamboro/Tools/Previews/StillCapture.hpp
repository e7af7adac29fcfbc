#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Geometry.hpp"
#include "Platform/Image.hpp"
#include "Platform/View/Environment.hpp"
#include "Platform/View/LayoutTypes.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/Tools/Previews/StillOutput.hpp"

namespace plumi {

class ManualScheduler;

namespace platform {
class ViewResources;
}

namespace PreviewRenderer {

// Every still is drawn at this many pixels per point, on every machine.
inline constexpr double stillScale = 2;
// After a poke the view lives this much longer before it is copied.
inline constexpr double afterPoke = 0.2;
// The backdrop gradient, top to bottom.
inline constexpr std::uint32_t backdropTop = 0x5B6C8F;     // (91, 108, 143)
inline constexpr std::uint32_t backdropBottom = 0xA3B4CC;  // (163, 180, 204)

// A headless window capture: the view appears at `start` on a virtual clock,
// lives `settle` seconds (the scheduler, when given, runs what falls due),
// takes an optional click at `poke` (points from its top-left corner,
// through the same hit-testing as a live window), lives 0.2 s more after
// the click, and is drawn at density 2. A still that is only looked at by a
// developer is written `quick`; one that may be shipped stays `small`.
// A still is exactly its size: a shadow, a glow or a string drawn past the
// frame is cut by it. Only a subject that cannot fit its frame with our
// fonts (the countdown pill, a posture card's steps) `growsToSubject`.
struct Snap {
    platform::Size size;
    bool backdrop = false;
    bool growsToSubject = false;
    double settle = 0.5;
    std::optional<platform::Point> poke;
    Time start;
    platform::Environment environment;
    ManualScheduler* scheduler = nullptr;
    platform::PngCompression compression = platform::PngCompression::small;
};

// How far the view's ink reaches beyond its frame of `size` on each side, in
// whole points with a little room added; a little room where it ends right
// on the edge; zero where it stays inside, where it fills the whole edge (a
// screen, a page), and where it runs on without end (further than a frame
// could hold).
platform::EdgeInsets inkBeyondFrame(const platform::View& view, platform::Size size, Time now,
                                    const platform::Environment& environment, platform::ViewResources& resources);

// The image of a capture, without writing it. When it `growsToSubject`, a
// subject whose ink reaches beyond `size` is given that room (the still
// grows on those sides).
platform::Image capture(const platform::View& view, const Snap& snap, platform::ViewResources& resources);
// Captures and writes <name>.png into `folder`; prints "wrote <name>".
void snap(const platform::View& view, const std::string& name, const std::filesystem::path& folder, const Snap& snap,
          StillOutput& output, platform::ViewResources& resources);

// Draws the view at its own size at density 2 in the light colour scheme
// and writes <name>.png into `folder`; prints "wrote <path>". Nothing is
// drawn (and the failure reported) when the view has no size.
void save(const platform::View& view, platform::Size size, const std::string& name, const std::filesystem::path& folder,
          Time now, StillOutput& output, platform::ViewResources& resources,
          platform::PngCompression compression = platform::PngCompression::small);

// The view framed to `size` on the backdrop gradient or on nothing.
platform::View framedForCapture(const platform::View& view, platform::Size size, bool backdrop);

}  // namespace PreviewRenderer

}  // namespace plumi
