#pragma once

#include <optional>
#include <vector>

#include "Tamboro/Plumi/SoftPlumi.hpp"

// The steps of one mascot frame, each on its own: first the placing steps
// work out where the body, the paws and the items go, then the painting
// steps paint them in order. The mascot's drawing calls them in turn.
namespace plumi::SoftPlumi {

// One piece of the sticker's cut outline. The body and the paws fill the
// inside of their cut right after, so it may be filled as a grown outline.
struct CutPiece {
    ArtContext context;
    const platform::Path* path;
    double lineWidth;
    double scale;
    bool filledInside = false;
};

// What one frame builds its bent paths and lists in: kept per thread from
// frame to frame, so a living mascot's frame allocates nothing for them.
struct FrameRoom {
    platform::Path outline, swoosh, glint;
    std::vector<CutPiece> cut;
    std::vector<ArtContext> paws;
};

// Where one frame puts things, as the placing steps fill it in.
struct Placement {
    // The art box fitted to the size.
    ArtContext art;
    std::optional<platform::Transform> artInverse;
    double side = 0;
    double k = 0;
    Tweaks::Parts parts = Tweaks::Parts::all;
    Palette palette;
    // The gesture of this frame, with what a hug or a pointer asks of the paws.
    Motion motion;
    bool hugging = false;
    bool pointerPaw = false;
    // The body's frame, its stretch and its bend.
    ArtContext body;
    platform::Size stretch{1, 1};
    bool stretched = false;
    Soft soft;
    bool cutting = false;
    // What shows.
    bool showsPaws = false;
    bool showsAccessory = false;
    bool cup = true;
    std::optional<ArtContext> keepsakeFrame;
};

// Placing. `fit` gives nothing for a size with nothing to show.
std::optional<Placement> fit(ArtSurface& surface, const platform::Transform& base, platform::Size size,
                             const PlumiDay& day, const PlumiPose& pose, const Tweaks& tweaks);
void placeBody(Placement& p, FrameRoom& room, const PlumiDay& day, const PlumiPose& pose, bool sticker,
               const Tweaks& tweaks);
void placePaws(Placement& p, FrameRoom& room, const PlumiDay& day);
void cutAccessory(Placement& p, FrameRoom& room, const PlumiDay& day, const PlumiPose& pose);
void placeKeepsake(Placement& p, FrameRoom& room, const PlumiDay& day, const PlumiPose& pose);
void cutHeadset(Placement& p, FrameRoom& room, const PlumiDay& day, const PlumiPose& pose);

// Painting, in this order.
void paintGroundShadow(const Placement& p, const Tweaks& tweaks);
void paintCutOutline(const Placement& p, const FrameRoom& room, const Tweaks& tweaks);
void paintBody(const Placement& p, FrameRoom& room, const PlumiDay& day);
// The face's frame in the body.
ArtContext faceFrame(const Placement& p, const PlumiPose& pose, const Tweaks& tweaks);
void paintFace(const Placement& p, const ArtContext& face, const PlumiDay& day, const PlumiPose& pose,
               const Tweaks& tweaks);
void paintItems(const Placement& p, const ArtContext& face, const PlumiDay& day, const PlumiPose& pose);
void paintPaws(const Placement& p, const FrameRoom& room);
void paintPointer(const Placement& p, const PlumiPose& pose);

}  // namespace plumi::SoftPlumi
