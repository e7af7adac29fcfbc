/*
 * Fades, moves or scales content in when it appears and out when it becomes empty. Each build
 * compares the content with a track kept in the view state store, and a change starts a new run
 * from wherever the last one had got to. The resulting amount, 0 for gone and 1 for fully there,
 * sets how strongly the effects are applied. While a run lasts the node asks for further frames,
 * and leaving content is drawn from the track's copy.
 */
#include "Platform/View/Transition.hpp"

#include <algorithm>

#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewNode.hpp"
#include "Platform/View/ViewStateStore.hpp"

namespace plumi::platform {

View Transition::apply(const std::vector<TransitionEffect>& effects, View view, double amount, bool reduceMotion) {
    // At rest the view is returned without any wrapping.
    if (amount == 1 || view.isEmpty()) return view;
    const double out = 1 - amount;
    // Scales innermost, so that they do not scale the offsets around them.
    for (TransitionEffect::Kind kind :
         {TransitionEffect::Kind::scale, TransitionEffect::Kind::offset, TransitionEffect::Kind::opacity}) {
        for (const TransitionEffect& e : effects) {
            if (e.kind != kind) continue;
            switch (kind) {
                // Opacity is held to 0 to 1, while offset and scale follow an amount outside that
                // range.
                case TransitionEffect::Kind::opacity: view = view.opacity(std::clamp(amount, 0.0, 1.0)); break;
                case TransitionEffect::Kind::offset:
                    // At amount 0.25 an offset of 40 still shifts the view by 30. With reduced
                    // motion offsets and scales are skipped and only fades remain.
                    if (!reduceMotion) view = view.offset(e.offset.x * out, e.offset.y * out);
                    break;
                case TransitionEffect::Kind::scale:
                    // Runs from e.scale to 1: a scale of 0.5 at amount 0.5 gives 0.75.
                    if (!reduceMotion) view = view.scaleEffect(1 + (e.scale - 1) * out, e.anchor);
                    break;
            }
        }
    }
    return view;
}

namespace {

// Whether the content shows, what it last was, and how far in it was when
// it last came or went.
struct TransitionTrack {
    View shown;
    bool present = false;
    double from = 1;
    Time start;

    // Heads from `from` to 1 when present, else to 0. Content leaving from 1 is at 0.75 when
    // progress is 0.25; if it returns then, it is at 0.875 halfway through.
    double amount(Time now, const Animation& animation) const {
        double p = animation.progress(now - start);
        return present ? from + (1 - from) * p : from * (1 - p);
    }
};

class TransitionNode final : public MadeNode {
public:
    TransitionNode(std::string key, View content, Transition transition, Animation animation)
        : key_(std::move(key)), content_(std::move(content)), transition_(std::move(transition)),
          animation_(animation) {}

    void build(LayoutNode& self, LayoutPass& pass) const override {
        View view = content_;
        const bool present = !content_.isEmpty();
        if (ViewStateStore* store = self.env[viewStateKey]) {
            const Time now = animationTimeOf(self.env);
            auto& track = store->value<TransitionTrack>(scopedId(self.env, key_) + "#transition", [&] {
                return TransitionTrack{content_, present, present ? 1.0 : 0.0, now};
            });
            // Refreshed at each build while present, so removal shows the latest content.
            if (present) track.shown = content_;
            if (present != track.present) {
                // Must be read before the three fields below change, since amount() uses them all.
                // This keeps a reversed transition from jumping.
                const double at = track.amount(now, animation_);
                track.present = present;
                track.from = at;
                track.start = now;
            }
            // Content that was there from the start has nowhere to go.
            const bool moving = now - track.start < animation_.length() && track.from != (present ? 1.0 : 0.0);
            if (moving) pass.requestFrames(1.0 / 60, self);
            if (!present && !moving) track.shown = View();  // gone: let the content go
            const double amount = moving ? track.amount(now, animation_) : (present ? 1.0 : 0.0);
            const bool reduceMotion = self.env[reduceMotionKey];
            if (present) {
                view = Transition::apply(transition_.insertion, content_, amount, reduceMotion);
            } else if (moving) {
                // The content is already empty here, so the kept copy is shown, and it takes no
                // clicks on its way out.
                view =
                    Transition::apply(transition_.removal, track.shown, amount, reduceMotion).allowsHitTesting(false);
            }
        }
        adopt(self, pass, view);
    }

private:
    std::string key_;
    View content_;
    Transition transition_;
    Animation animation_;
};

}  // namespace

TransitionView::TransitionView(std::string key, View content, Transition transition, Animation animation)
    : View(makeShared<TransitionNode>(std::move(key), std::move(content), std::move(transition), animation)) {}

}  // namespace plumi::platform
