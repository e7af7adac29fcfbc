#include "Tamboro/Tools/Promo/PieceConfetti.hpp"

#include "Platform/PixelClip.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi::promo {

namespace {

// Every piece's shape and outline lies within this many sizes (plus the
// widest stroke) of its centre.
constexpr double reach = 2.0, strokeReach = 6.0;

void drawPieces(platform::Canvas& canvas, platform::Size size, const ConfettiBurst& burst, double t,
                platform::Color ink) {
    if (!(t < ConfettiBurst::duration)) return;
    for (const ConfettiBurst::Piece& piece : burst.big ? ConfettiBurst::pieces() : ConfettiBurst::small()) {
        const auto at = ConfettiBurst::place(piece, t, size, burst.big);
        if (!at) continue;
        canvas.save();
        canvas.translate(at->x, at->y);
        canvas.rotate(at->rotation);
        const double r = reach * piece.size + strokeReach;
        platform::clipToPixels(canvas, {-r, -r, 2 * r, 2 * r});
        canvas.layer(at->opacity, [&](platform::Canvas& c) { ConfettiBurst::draw(c, piece, ink); });
        canvas.restore();
    }
}

}  // namespace

platform::View pieceConfetti(const ConfettiBurst& burst) {
    return platform::View(platform::TimelineView(
                              platform::TimelineSpec{0, false},
                              [burst](Time now) -> platform::View {
                                  const double t = now - burst.start;
                                  return platform::EnvironmentReader([burst, t](const platform::Environment& env) {
                                      const platform::Color ink = Role::onPop().resolve(platform::appearanceOf(env));
                                      return platform::View(platform::CanvasView(
                                          [burst, t, ink](platform::Canvas& canvas, platform::Size size) {
                                              drawPieces(canvas, size, burst, t, ink);
                                          }));
                                  });
                              }))
        .allowsHitTesting(false);
}

}  // namespace plumi::promo
