/*
 * Draws two grounds for staged scenes: a light one of paper and dots, and a dark one made from the
 * app's page ground at a chosen magnification.
 */
#include "Tamboro/Tools/Props/Backdrops.hpp"

#include "Platform/View/Dynamic.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/UI/BreakScreen/CountdownRing.hpp"
#include "Tamboro/UI/Design/PageGround.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi::promo {

using platform::View;

View PaperBackdrop::view() const {
    return platform::ZStack({platform::Fill(Theme::paper()), DotGrid(36, Theme::faint())});
}

View ChalkBackdrop::view() const {
    const double s = scale;
    View ground = platform::GeometryReader([s](platform::Size size) {
        // A scale that is not a positive number would leave nothing to fill.
        const double factor = s > 0 ? s : 1;
        // Laid out smaller, then enlarged to fit: in 1920 x 1080 at scale 2, the ground is 960 x
        // 540 before scaling.
        return pageGround()
            .frame(platform::FrameSpec{.width = size.width / factor, .height = size.height / factor})
            .scaleEffect(factor, platform::UnitPoint::topLeading());
    });
    return darkRoles(ground);
}

}  // namespace plumi::promo
