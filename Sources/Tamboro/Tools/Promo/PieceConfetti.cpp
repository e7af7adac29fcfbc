/*
 * Redraws a confetti burst on a timeline, passing it the seconds since its start and an ink colour
 * that suits the current appearance.
 */
#include "Tamboro/Tools/Promo/PieceConfetti.hpp"

#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi::promo {

platform::View pieceConfetti(const ConfettiBurst& burst) {
    // The closures hold their own copy of the burst, since they run after this call has returned
    // and the reference may be gone. The view ignores hits, so the confetti doesn't take clicks.
    return platform::View(platform::TimelineView(
                              platform::TimelineDetails{0, false},
                              [burst](Time now) -> platform::View {
                                  const double t = now - burst.start;
                                  return platform::EnvironmentReader([burst, t](const platform::Environment& env) {
                                      const platform::Color ink = Role::onPop().resolve(platform::appearanceOf(env));
                                      return platform::View(platform::CanvasView(
                                          [burst, t, ink](platform::Canvas& canvas, platform::Size size) {
                                              burst.drawFrame(canvas, size, t, ink);
                                          }));
                                  });
                              }))
        .allowsHitTesting(false);
}

}  // namespace plumi::promo
