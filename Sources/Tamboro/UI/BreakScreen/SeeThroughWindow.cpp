#include "Tamboro/UI/BreakScreen/SeeThroughWindow.hpp"

#include "Platform/Host/HostWindow.hpp"
#include "Platform/Shell/BlurBehind.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Tamboro/UI/Design/VisualEffect.hpp"

namespace plumi {

platform::Environment SeeThroughWindow::look(const platform::Environment& env) const {
    return env.with(behindWindowShowsKey, host_.isComposited());
}

void SeeThroughWindow::drawn(const platform::ViewLayout* frame) {
    // The style may change while the break is up: the ask follows the frames.
    const bool clear = host_.isComposited() && frame != nullptr && frame->find(behindWindowBackdropId).has_value();
    if (clear == blurs_) return;
    blurs_ = clear;
    platform::blurBehind(host_.widget(), clear);
}

}  // namespace plumi
