#include "Tamboro/UI/BreakScreen/CountdownRing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <cairo.h>

#include "Platform/Canvas.hpp"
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
    if (!(progress > 0)) return path;
    const double side = std::min(size.width, size.height);
    const double radius = side / 2 - trackInset;
    if (!(radius > 0)) return path;
    const platform::Point centre{size.width / 2, size.height / 2};
    const double start = -std::numbers::pi / 2;
    const double sweep = 2 * std::numbers::pi * std::min(progress, 1.0);
    path.addArc(centre, radius, start, start + sweep, true);
    return path;
}

const CountdownRingPaths::Shapes& CountdownRingPaths::fit(double progress, platform::Size size) {
    if (size_ != size) {
        const double side = std::min(size.width, size.height);
        const platform::Rect square{(size.width - side) / 2, (size.height - side) / 2, side, side};
        const platform::Rect inner = square.insetBy(CountdownRing::trackInset, CountdownRing::trackInset);
        shapes_.disc = platform::Path::ellipse(square);
        shapes_.rim = platform::Path::ellipse(square.insetBy(1, 1));
        shapes_.track = inner.width > 0 ? platform::Path::ellipse(inner) : platform::Path();
        size_ = size;
        progress_.reset();
    }
    if (progress_ != progress) {
        shapes_.arc = CountdownRing::arc(progress, size);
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
    std::lock_guard lock(mutex_);
    const Shapes& shapes = fit(progress_.value_or(0), size);
    cairo_t* cr = canvas.cairo();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_surface_t* target = cairo_get_group_target(cr);
    double deviceX = 1, deviceY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(target, &deviceX, &deviceY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    // Pictures are placed by whole pixels only, unscaled.
    const double pixelsWide = std::ceil(size.width * m.xx) + 2, pixelsHigh = std::ceil(size.height * m.yy) + 2;
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0) || deviceX != 1 || deviceY != 1 ||
        offsetX != std::floor(offsetX) || offsetY != std::floor(offsetY) || !std::isfinite(m.x0) ||
        !std::isfinite(m.y0) || !(pixelsWide <= 1024 && pixelsHigh <= 1024))
        return paintFaceShapes(canvas, shapes, face);
    const double wholeX = std::floor(m.x0), wholeY = std::floor(m.y0);
    const double fractionX = m.x0 - wholeX, fractionY = m.y0 - wholeY;
    constexpr double placeTolerance = 1e-6;
    if (!(face_ && face_->size == size && face_->face == face && face_->scaleX == m.xx && face_->scaleY == m.yy &&
          std::abs(face_->fractionX - fractionX) <= placeTolerance &&
          std::abs(face_->fractionY - fractionY) <= placeTolerance)) {
        // One clear pixel all round for the antialiased edges.
        platform::Image picture(static_cast<int>(pixelsWide), static_cast<int>(pixelsHigh));
        platform::Canvas on(picture);
        on.setTransform(platform::Transform::scaling(m.xx, m.yy)
                            .then(platform::Transform::translation(fractionX + 1, fractionY + 1)));
        paintFaceShapes(on, shapes, face);
        face_ = KeptFace{.size = size,
                         .face = face,
                         .scaleX = m.xx,
                         .scaleY = m.yy,
                         .fractionX = fractionX,
                         .fractionY = fractionY,
                         .picture = std::move(picture)};
        ++facesPainted_;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    const double x = wholeX - 1, y = wholeY - 1;
    cairo_set_source_surface(cr, face_->picture.surface(), x, y);
    cairo_rectangle(cr, x, y, face_->picture.width(), face_->picture.height());
    cairo_fill(cr);
    cairo_restore(cr);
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
        return View(platform::CanvasView([=](platform::Canvas& canvas, platform::Size size) {
            const double side = std::min(size.width, size.height);
            if (!(side > 0)) return;
            if (live) paths->paintFace(canvas, size, face);
            paths->with(p, size, [&](const CountdownRingPaths::Shapes& shapes) {
                if (!live) paintFaceShapes(canvas, shapes, face);
                canvas.stroke(shapes.arc, go,
                              platform::StrokeStyle{.width = trackWidth, .cap = platform::LineCap::round});
            });
        }));
    });
}

View DotGrid(double spacing, platform::ViewColor color) { return dotGrid(spacing, color).allowsHitTesting(false); }

}  // namespace plumi
