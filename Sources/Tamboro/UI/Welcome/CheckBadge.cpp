#include "Tamboro/UI/Welcome/CheckBadge.hpp"

#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

using namespace platform;

View CheckBadge::body() const {
    std::vector<View> layers{ShapeView(ViewShape::circle(), on ? Role::selected() : Role::field()),
                             StrokeView(ViewShape::circle(), Role::line(), StrokeStyle{.width = 2}, true)};
    if (on) layers.push_back(SymbolView("checkmark", 11).foregroundColor(Role::onSelected()));
    // A mark beside words that say it: nothing to read on its own.
    return accessibilityElement(ZStack(std::move(layers)).frame(FrameSpec{size, size}), AccessibleChildren::ignore);
}

}  // namespace plumi
