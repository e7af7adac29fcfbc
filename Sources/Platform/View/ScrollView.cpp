/*
 * Shows part of a tall content by placing it at full height, shifted up by a kept offset, and
 * clipping what is drawn. The offset lives in a shared ScrollState, taken from the environment's
 * state store when there is one, so it can outlast the layout nodes. The scroll action changes the
 * offset and flags the move; the next build turns the flag into a time, placing clamps the offset
 * and asks for further frames, and drawing fades the indicator by that time. Build must come
 * first, as placing and drawing read the scratch it stores.
 */
#include "Platform/View/ScrollView.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Platform/Canvas.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewNode.hpp"
#include "Platform/View/ViewStateStore.hpp"

namespace plumi::platform {

namespace {

// What the host keeps for one scroll view between frames.
struct ScrollState {
    double offset = 0;
    // Set by each placing and used as the limit by the scroll action, so nothing moves before the
    // first layout.
    double maximum = 0;
    bool moved = false;  // a wheel turn since the last layout
    Time lastMoved;      // when the last turn was laid out
    bool everMoved = false;
    // Starts at zero, so the first request needs another serial to be carried out.
    std::uint64_t appliedRequest = 0;
};

// Kept on the layout node. The action has to live here because scrollAction returns a pointer to
// it.
struct ScrollScratch {
    std::shared_ptr<ScrollState> state;
    std::function<bool(double, double)> action;
    double contentHeight = 0;
};

const LayoutNode* findIdentity(const LayoutNode& node, const std::string& id) {
    if (!node.placed) return nullptr;
    if (node.identity && *node.identity == id) return &node;
    for (const LayoutNode* child : node.children) {
        if (const LayoutNode* found = findIdentity(*child, id)) return found;
    }
    return nullptr;
}

class ScrollNode final : public ViewNode {
public:
    ScrollNode(ScrollViewSpec options, View content) : options_(std::move(options)), content_(std::move(content)) {}

    void build(LayoutNode& self, LayoutPass& pass) const override {
        self.identity = &options_.id;
        auto scratch = makeShared<ScrollScratch>();
        if (ViewStateStore* store = self.env[viewStateKey]) {
            scratch->state = store->value<std::shared_ptr<ScrollState>>("scroll:" + options_.id,
                                                                        [] { return std::make_shared<ScrollState>(); });
        } else {
            // Without a store the state belongs to this build alone, and the position starts again
            // at the top with the next one.
            scratch->state = std::make_shared<ScrollState>();
        }
        ScrollState& state = *scratch->state;
        // The scroll action has no clock, so a turn is dated here with the time of the pass; the
        // indicator's fade counts from it.
        if (state.moved) {
            state.moved = false;
            state.lastMoved = pass.time();
            state.everMoved = true;
        }
        // Held weakly, so a copy of the action does not keep the state alive and reports false
        // once the state is gone.
        std::weak_ptr<ScrollState> weak = scratch->state;
        scratch->action = [weak](double, double dy) {
            auto s = weak.lock();
            if (!s) return false;
            const double next = std::clamp(s->offset + dy, 0.0, s->maximum);
            // False means that nothing moved. With a maximum of 100, a turn of 20 from offset 95
            // stops at 100 and returns true; the next one returns false.
            if (next == s->offset) return false;
            s->offset = next;
            s->moved = true;
            return true;
        };
        self.scratch = scratch;
        self.children.push_back(pass.instantiate(content_, self.env, &self));
    }

    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        // The height is left open so that the content answers with its ideal height at this width.
        const Size content = pass.sizeThatFits(*self.children[0], ProposedSize{p.width, std::nullopt});
        return Measured::plain({p.width.value_or(content.width), p.height.value_or(content.height)});
    }

    void place(LayoutNode& self, const Rect& bounds, ProposedSize, LayoutPass& pass) const override {
        auto& scratch = *std::static_pointer_cast<ScrollScratch>(self.scratch);
        ScrollState& state = *scratch.state;
        LayoutNode& content = *self.children[0];
        const ProposedSize proposal{bounds.width, std::nullopt};
        const Size size = pass.sizeThatFits(content, proposal);
        scratch.contentHeight = size.height;
        state.maximum = ScrollView::maximumOffset(size.height, bounds.height);
        if (options_.scrollTo && options_.scrollTo->serial != state.appliedRequest) {
            // Lay the content out from the top to find the target, then move.
            pass.place(content, Rect{bounds.x, bounds.y, bounds.width, size.height}, proposal);
            if (const LayoutNode* target = findIdentity(content, options_.scrollTo->target)) {
                const UnitPoint a = options_.scrollTo->anchor;
                // The content was just placed without an offset, so the difference of the two tops
                // is the target's position in the content. For an a.y of 0.5, a target 400 down
                // and 40 high has its point at 420; in an area 300 high the offset becomes 420 -
                // 150 = 270.
                const double inContent = target->frame.y - bounds.y + target->frame.height * a.y;
                state.offset = inContent - bounds.height * a.y;
            }
            // Recorded even when no target was found, so such a request is dropped and not tried
            // again at each layout.
            state.appliedRequest = options_.scrollTo->serial;
        }
        // Clamped at each placing, since the content may have shrunk or the area grown. A NaN
        // would pass through clamp unchanged, hence the test for finite values first.
        state.offset = std::clamp(std::isfinite(state.offset) ? state.offset : 0.0, 0.0, state.maximum);
        pass.place(content, Rect{bounds.x, bounds.y - state.offset, bounds.width, size.height}, proposal);
        // Frames are asked for only while the opacity is above zero, so the requests end with the
        // fade.
        if (indicatorOpacity(state, pass.time()) > 0) pass.requestFrames(1.0 / 60, self);
    }

    void draw(const LayoutNode& self, DrawContext& context) const override {
        auto saved = context.canvas.saved();
        context.canvas.clip(rectanglePath(self.frame));
        drawChildren(self, context);
        if (context.split && !context.split->drawing()) return;
        const auto& scratch = *std::static_pointer_cast<ScrollScratch>(self.scratch);
        const double opacity = options_.showsIndicator ? indicatorOpacity(*scratch.state, self.env[frameTimeKey]) : 0;
        if (opacity <= 0) return;
        const auto bar = ScrollView::indicator(scratch.state->offset, scratch.contentHeight, self.frame.height);
        const Rect r{self.frame.maxX() - 8, self.frame.y + bar.y, 5, bar.height};
        const Color ink = self.env[foregroundColorKey].resolve(appearanceOf(self.env));
        context.canvas.fill(Path::capsule(r), ink.withOpacity(0.4 * opacity));
    }

    // Content scrolled out of sight still has frames beyond the clip; refusing points outside this
    // frame keeps them from being hit. Points inside need no shift, because the offset is already
    // in the children's frames.
    std::optional<Point> innerPoint(const LayoutNode& self, Point p) const override {
        if (!self.frame.contains(p)) return std::nullopt;
        return p;
    }

    const std::function<bool(double, double)>* scrollAction(const LayoutNode& self) const override {
        if (!self.scratch) return nullptr;
        return &std::static_pointer_cast<ScrollScratch>(self.scratch)->action;
    }

private:
    // Full during the hold, then a straight line down to zero: 1.05 after the last move gives 1 -
    // 0.15 / 0.3 = 0.5. A time before the last move gives zero.
    static double indicatorOpacity(const ScrollState& state, Time now) {
        if (!state.everMoved) return 0;
        const double since = now.sinceReference - state.lastMoved.sinceReference;
        if (since < 0) return 0;
        if (since <= ScrollView::indicatorHold) return 1;
        return std::max(0.0, 1 - (since - ScrollView::indicatorHold) / ScrollView::indicatorFade);
    }

    ScrollViewSpec options_;
    View content_;
};

}  // namespace

ScrollView::ScrollView(ScrollViewSpec details, View content)
    : View(makeShared<ScrollNode>(std::move(details), std::move(content))) {}

// Content that fits gives zero, and so does an infinite or NaN difference, which keeps the offset
// finite.
double ScrollView::maximumOffset(double contentHeight, double viewportHeight) {
    const double m = contentHeight - viewportHeight;
    return std::isfinite(m) && m > 0 ? m : 0;
}

// Example: an area of 300 over content of 1200 at offset 450. The maximum is 900, the track 296,
// the length 296 * 300 / 1200 = 74, and halfway along gives y = 2 + 222 * 0.5 = 113.
ScrollView::Indicator ScrollView::indicator(double offset, double contentHeight, double viewportHeight) {
    const double maximum = maximumOffset(contentHeight, viewportHeight);
    if (maximum <= 0 || viewportHeight <= 0) return {0, viewportHeight};
    const double track = viewportHeight - 4;
    // The lower limit is itself held to the track, because clamp needs its limits in order when
    // the track is shorter than 24.
    const double length = std::clamp(track * viewportHeight / contentHeight, std::min(24.0, track), track);
    const double fraction = std::clamp(offset / maximum, 0.0, 1.0);
    return {2 + (track - length) * fraction, length};
}

}  // namespace plumi::platform
