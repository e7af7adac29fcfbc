#include "Platform/Host/FrameDrawing.hpp"

#include "Platform/Canvas.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewResources.hpp"

namespace plumi::platform {

std::unique_ptr<ViewLayout> drawViewFrame(cairo_t* cr, const View& root, Size size, double scale, Time time,
                                          const Environment& environment, ViewStateStore& state,
                                          ViewResources& resources) {
    const Environment env = environment.with(windowVisibleKey, true).with(viewStateKey, &state);
    auto layout = std::make_unique<ViewLayout>(root, size, time, resources, rootEnvironment(env, time, scale));
    {
        Canvas canvas(cr);
        layout->draw(canvas);
    }
    resources.endFrame();
    state.endFrame();
    return layout;
}

}  // namespace plumi::platform
