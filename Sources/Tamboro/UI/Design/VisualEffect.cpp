/*
 * Picks the backdrop when the environment is read, not when the view is made, so one view suits
 * both kinds of window.
 */
#include "Tamboro/UI/Design/VisualEffect.hpp"

#include "Platform/View/Dynamic.hpp"
#include "Platform/View/Leaves.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

platform::View visualEffect(VisualMaterial, VisualBlending blending) {
    return platform::EnvironmentReader(
        [blending](const platform::Environment& env) {
            // Both must hold; the id goes on the clear fill alone, never on the opaque one.
            if (blending == VisualBlending::behindWindow && env[behindWindowShowsKey])
                return platform::View(platform::Fill(platform::Color::clear())).id(behindWindowBackdropId);
            return platform::View(platform::Fill(Role::page()));
        },
        platform::FrameReading::sameEveryFrame);
}

}  // namespace plumi
