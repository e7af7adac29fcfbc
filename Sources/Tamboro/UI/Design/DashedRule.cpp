/*
 * Strokes a single dashed line on a canvas, in the colour that suits the environment's appearance.
 */
#include "Tamboro/UI/Design/DashedRule.hpp"

#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"

namespace plumi {

platform::View dashedRule(platform::ViewColor color) {
    return platform::View(platform::EnvironmentReader([color](const platform::Environment& env) {
               // Resolved out here because the drawing closure gets a canvas and a size but no
               // environment.
               platform::Color resolved = color.resolve(platform::appearanceOf(env));
               return platform::View(platform::CanvasView([resolved](platform::Canvas& canvas, platform::Size size) {
                   platform::Path line;
                   // Half the height, 0.75, centres the 1.5 wide stroke, so it fills the frame
                   // without spilling over.
                   line.moveTo({0, size.height / 2});
                   line.lineTo({size.width, size.height / 2});
                   canvas.stroke(line, resolved, platform::StrokeStyle{.width = 1.5, .dashes = {4, 4}, .dashPhase = 0});
               }));
           }))
        .frame(platform::FrameSpec{.height = 1.5});
}

}  // namespace plumi
