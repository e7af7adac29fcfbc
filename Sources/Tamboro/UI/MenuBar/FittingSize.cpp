#include "Tamboro/UI/MenuBar/FittingSize.hpp"

#include <cmath>

#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/ViewNode.hpp"

namespace plumi {

platform::Size fittingSize(const platform::View& view, platform::ViewResources& resources,
                           const platform::Environment& env, std::optional<double> width, Time time) {
    platform::LayoutPass pass(time, resources);
    platform::LayoutNode* root = pass.instantiate(view, platform::rootEnvironment(env, time, 1), nullptr);
    const platform::Size size = pass.sizeThatFits(*root, platform::ProposedSize{width, std::nullopt});
    // Whole points, so the window's edge never cuts the last row of pixels.
    return {std::ceil(size.width), std::ceil(size.height)};
}

}  // namespace plumi
