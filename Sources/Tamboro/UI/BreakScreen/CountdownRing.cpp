/*
 * Draws the break countdown as a disc, rim, track and progress arc with a label in front. The view
 * animates the progress and hands each in-between value to a canvas callback, which takes its
 * shapes from a CountdownRingPaths kept across frames. That cache rebuilds just what a changed
 * size or progress has made stale, and a mutex guards its shapes and its face picture. The face
 * must go down before the arc, because the arc is stroked over the track.
 */
#include "Tamboro/UI/BreakScreen/CountdownRing.hpp"

#include <algorithm>
#include <numbers>

#include "Platform/Canvas.hpp"
#include "Platform/PixelPicture.hpp"
#include "Platform/View/Animation.hpp"
#include "Platform/View/AnimationFrames.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/UI/Design/PageGround.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

using platform::View;

platform::Path CountdownRing::arc(double progress, platform::Size size) {
    platform::Path path;
    arc(progress, size, path);
    return path;
}

// The path is cleared before the checks, so zero progress or a ring too small for its inset leaves
// it empty instead of showing the last frame's arc.
void CountdownRing::arc(double progress, platform::Size size, platform::Path& path) {
    path.clear();
    // Written as a negated comparison so that NaN also ends here; a plain test for progress <= 0
    // would let it through.
    if (!(progress > 0)) return;
    const double side = std::min(size.width, size.height);
    const double radius = side / 2 - trackInset;
    if (!(radius > 0)) return;
    const platform::Point centre{size.width / 2, size.height / 2};
    // With y pointing down, minus a quarter turn is the top of the ring. Progress 0.25 sweeps from
    // -pi/2 to 0, which ends at the right-hand side; anything above 1 is held to one full turn.
    const double start = -std::numbers::pi / 2;
    const double sweep = 2 * std::numbers::pi * std::min(progress, 1.0);
    path.addArc(centre, radius, start, start + sweep, true);
}

// The caller must hold mutex_ for as long as it uses the result, since the reference points into
// shapes_, which the next call may rewrite.
const CountdownRingPaths::Shapes& CountdownRingPaths::fit(double progress, platform::Size size) {
    // A size of 200 by 120 gives a side of 120, a square starting at x 40 and an inner square 98
    // wide. A side of 22 or less leaves no room for the track, whose path then stays empty and is
    // skipped when painting.
    if (size_ != size) {
        const double side = std::min(size.width, size.height);
        const platform::Rect square{(size.width - side) / 2, (size.height - side) / 2, side, side};
        const platform::Rect inner = square.insetBy(CountdownRing::trackInset, CountdownRing::trackInset);
        shapes_.disc = platform::Path::ellipse(square);
        shapes_.rim = platform::Path::ellipse(square.insetBy(1, 1));
        shapes_.track = inner.width > 0 ? platform::Path::ellipse(inner) : platform::Path();
        size_ = size;
        // The arc depends on the size too, so forgetting the progress forces the step below to
        // rebuild it even when the progress is unchanged.
        progress_.reset();
    }
    if (progress_ != progress) {
        CountdownRing::arc(progress, size, shapes_.arc);
        progress_ = progress;
    }
    return shapes_;
}

namespace {

void paintFaceShapes(platform::Canvas& canvas, const CountdownRingPaths::Shapes& shapes,
                     const CountdownRingPaths::Face& face) {
    canvas.fill(shapes.disc, face.disc);
    canvas.stroke(shapes.rim, face.rim, platform::StrokeStyle{.width = 2});
    if (!shapes.track.isEmpty())
        canvas.stroke(shapes.track, face.track,
                      platform::StrokeStyle{.width = CountdownRing::trackWidth, .cap = platform::LineCap::butt});
}

}  // namespace

void CountdownRingPaths::paintFace(platform::Canvas& canvas, platform::Size size, const Face& face) {
    // The mutex is not recursive and with() locks it as well, so this must not be called from
    // inside a with() callback.
    std::lock_guard lock(mutex_);
    // The face does not need the arc. Passing the progress already kept avoids rebuilding the arc
    // for a value nobody asked for.
    const Shapes& shapes = fit(progress_.value_or(0), size);
    const platform::Rect bounds{0, 0, size.width, size.height};
    const auto placement = platform::PixelPicture::placementOf(canvas, bounds);
    if (!placement) return paintFaceShapes(canvas, shapes, face);
    // The first frame has no kept face; after that, a difference in size, colours or placement
    // makes a new picture. Leaving one of them out of the test would show a stale face.
    if (!(face_ && face_->size == size && face_->face == face && face_->placement == *placement)) {
        face_ = KeptFace{.size = size,
                         .face = face,
                         .placement = *placement,
                         .picture = platform::PixelPicture(
                             *placement, bounds, [&](platform::Canvas& on) { paintFaceShapes(on, shapes, face); })};
        ++facesPainted_;
    }
    face_->picture.place(canvas);
}

View CountdownRing::view() const {
    // The host updates the progress a few times a second: the arc glides
    // from one value to the next instead of stepping. Live, it glides in the
    // thirtieths of a second the break's mascot is drawn in, so the two
    // share their frames.
    auto kept = paths ? paths : std::make_shared<CountdownRingPaths>();
    View rings = platform::animated<double>(
        "countdown.arc", progress, platform::Animation::linear(0.25), [kept](const double& p) { return arcs(p, kept); },
        platform::AnimationFrames{.liveStep = 1.0 / 30});
    // The label sits outside the animated part, so a new time appears at once while the arc is
    // still gliding.
    View text = typeStyle(platform::Text(label), TypeToken::numeralMedium)
                    .lineLimit(1)
                    .minimumScaleFactor(0.7)
                    .foregroundColor(Role::text())
                    .padding(platform::edgesHorizontal, 16)
                    .id("countdown.label");
    return platform::ZStack({rings, text});
}

View CountdownRing::arcs(double p, const std::shared_ptr<CountdownRingPaths>& paths) {
    return platform::EnvironmentReader([p, paths](const platform::Environment& env) {
        const platform::Appearance appearance = platform::appearanceOf(env);
        const platform::Color disc = Role::card().resolve(appearance);
        const platform::Color rim = Role::line().resolve(appearance);
        const platform::Color track = Role::rule().resolve(appearance);
        const platform::Color go = Role::go().resolve(appearance);
        // Stills and recordings paint every part; live, the face is placed
        // from a picture (within rounding of the same pixels).
        const bool live = !env[platform::fixedClockKey];
        const CountdownRingPaths::Face face{disc, rim, track};
        // Disc, rim, track and arc all lie within the square: a frame where
        // the arc moves draws the ring's bounds anew, not a guess around them.
        return View(platform::CanvasView(
            [=](platform::Canvas& canvas, platform::Size size) {
                const double side = std::min(size.width, size.height);
                if (!(side > 0)) return;
                // paintFace releases the lock before with() takes it again. When not live, the
                // face is painted inside the callback from the shapes already in hand.
                if (live) paths->paintFace(canvas, size, face);
                paths->with(p, size, [&](const CountdownRingPaths::Shapes& shapes) {
                    if (!live) paintFaceShapes(canvas, shapes, face);
                    // The arc is centred 11 points in and is 6 wide, so its outer edge stays 8
                    // points inside the square, round caps included.
                    canvas.stroke(shapes.arc, go,
                                  platform::StrokeStyle{.width = trackWidth, .cap = platform::LineCap::round});
                });
            },
            platform::InkWithinBounds{}));
    });
}

View DotGrid(double spacing, platform::ViewColor color) { return dotGrid(spacing, color).allowsHitTesting(false); }

}  // namespace plumi
