#pragma once

#include <string>
#include <vector>

#include "Platform/View/Animation.hpp"
#include "Platform/View/LayoutTypes.hpp"
#include "Platform/View/View.hpp"

namespace plumi::platform {

// One part of a transition, as it shows when the view is fully out.
struct TransitionEffect {
    enum class Kind { opacity, offset, scale };
    Kind kind = Kind::opacity;
    Point offset;      // offset: where the view sits when out
    double scale = 1;  // scale: the size when out
    UnitPoint anchor;  // scale: the fixed point

    friend bool operator==(const TransitionEffect&, const TransitionEffect&) = default;
};

// How a view comes and goes: the effects of its arrival and of its leave.
// Offsets and scales move the drawing only; the layout slot stays.
struct Transition {
    std::vector<TransitionEffect> insertion;
    std::vector<TransitionEffect> removal;

    static Transition identity() { return {}; }
    static Transition opacity() { return both({TransitionEffect::Kind::opacity}); }
    static Transition offset(double x, double y) { return both({TransitionEffect::Kind::offset, {x, y}}); }
    static Transition scale(double from, UnitPoint anchor = UnitPoint::center()) {
        return both({TransitionEffect::Kind::scale, {}, from, anchor});
    }
    // Comes in one way and goes out another.
    static Transition asymmetric(const Transition& insertion, const Transition& removal) {
        return {insertion.insertion, removal.removal};
    }
    // Both transitions at once.
    Transition combined(const Transition& other) const {
        Transition out = *this;
        out.insertion.insert(out.insertion.end(), other.insertion.begin(), other.insertion.end());
        out.removal.insert(out.removal.end(), other.removal.begin(), other.removal.end());
        return out;
    }

    // `view` `amount` of the way in (0 fully out, 1 as it is; a spring may
    // pass 1). With Reduce Motion only the fades are kept.
    static View apply(const std::vector<TransitionEffect>& effects, View view, double amount, bool reduceMotion);

    friend bool operator==(const Transition&, const Transition&) = default;

private:
    static Transition both(TransitionEffect e) { return {{e}, {e}}; }
};

// Shows `content` while it is not empty. A view that comes runs the
// transition's insertion, one that goes keeps its place and runs the
// removal, both along `animation` and from where an interrupted one stood;
// a leaving view takes no hits. What shows on the first frame shows at
// once. Kept under `key` in the host's view state like `animated`; without
// one, content comes and goes at once.
class TransitionView : public View {
public:
    TransitionView(std::string key, View content, Transition transition, Animation animation);
};

}  // namespace plumi::platform
