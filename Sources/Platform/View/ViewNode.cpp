/*
 * Turns a View tree into LayoutNodes, then measures, places, draws and hit-tests them. A
 * LayoutPass owns the nodes: instantiate builds a subtree through each view's build, measure
 * answers proposals from a cache on the node, and place records the frame before it hands over to
 * the view. The view defaults here go back through the pass for each child, so the recursion
 * alternates between pass and view. Drawing and hit testing skip children that were not placed, so
 * both have to come after place. Released nodes go to a free list that newNode empties before it
 * touches fresh memory.
 */
#include "Platform/View/ViewNode.hpp"

#include <atomic>

#include "Platform/Canvas.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewStateStore.hpp"

namespace plumi::platform {

void ViewNode::build(LayoutNode&, LayoutPass&) const {}

void ViewNode::place(LayoutNode& self, const Rect& bounds, ProposedSize proposal, LayoutPass& pass) const {
    for (LayoutNode* child : self.children) pass.place(*child, bounds, proposal);
}

void drawChildren(const LayoutNode& self, DrawContext& context) {
    // Children that draw nowhere near the clip (a frame drawn only where
    // something moves) are passed over.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_t* cr = context.canvas.cairo();
    const bool culls = cr && !context.canvas.drawsNothing();
    if (culls) cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    DrawSplit* split = context.split;
    for (const LayoutNode* child : self.children) {
        // The way down to the node the drawing is split at: passed over
        // here, the node is too, and what follows comes after it.
        const bool onTheWay = split && !split->reached && contains(*child, *split->at);
        if (split) {
            if (child == split->at) split->reached = true;
            if (!split->drawing()) return;
            // Over the node, what comes before it is left out.
            if (split->over && !split->reached && !onTheWay) continue;
        }
        bool drawn = child->placed;
        if (drawn && culls && child->inkKnown) {
            const Rect& ink = child->ink;
            // The comparisons are strict, so ink that just touches the clip's edge is still drawn.
            // A placed child whose ink is not known is drawn regardless.
            drawn = !(ink.maxX() < x0 || ink.minX() > x1 || ink.maxY() < y0 || ink.minY() > y1);
        }
        if (drawn) child->view->draw(*child, context);
        // Drawing the child normally sets `reached` further down. If it is still unset, the child
        // was culled or not placed, or its drawing never came to the node; marking it here makes
        // the siblings that follow count as after the split.
        if (onTheWay && !split->reached) {
            split->reached = true;
            if (!split->drawing()) return;
        }
    }
}

// Climbs the parent links from `inner`, so the cost is the depth between the two and not the size
// of the subtree. A node contains itself, which drawChildren relies on when the child is the split
// node.
bool contains(const LayoutNode& node, const LayoutNode& inner) {
    for (const LayoutNode* n = &inner; n; n = n->parent)
        if (n == &node) return true;
    return false;
}

void ViewNode::draw(const LayoutNode& self, DrawContext& context) const { drawChildren(self, context); }

std::optional<Point> ViewNode::innerPoint(const LayoutNode&, Point point) const { return point; }

Hit ViewNode::hitTest(const LayoutNode& self, Point point) const {
    std::optional<Point> p = innerPoint(self, point);
    if (!p) return {};
    for (auto it = self.children.rbegin(); it != self.children.rend(); ++it) {
        const LayoutNode* child = *it;
        if (!child->placed) continue;
        Hit h = child->view->hitTest(*child, *p);
        // The first child that reports a hit ends the search even when its `control` is null, so
        // such content still covers the siblings behind it.
        if (h.hit) return h;
    }
    return {};
}

// Sets the reader for one scope and puts the former one back at its end. Calls nest: a parent's
// measure runs its child's, and what the parent reads afterwards must count as the parent's again.
// Without a state store it does nothing.
class LayoutPass::Reading {
public:
    Reading(LayoutPass& pass, const LayoutNode& node)
        : state_(pass.state_), before_(state_ ? state_->setReader(node.serial) : 0) {}
    ~Reading() {
        if (state_) state_->setReader(before_);
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    ViewStateStore* state_;
    std::uint64_t before_;
};

LayoutNode* LayoutPass::instantiate(const View& view, const Environment& env, LayoutNode* parent) {
    // Holds no state, so one static instance serves all empty views, and their nodes need nothing
    // in `keep`.
    static const class EmptyNode final : public ViewNode {
        Measured measure(LayoutNode&, ProposedSize, LayoutPass&) const override { return Measured::plain({0, 0}); }
        Hit hitTest(const LayoutNode&, Point) const override { return {}; }
    } emptyNode;

    LayoutNode& node = newNode();
    node.env = env;
    node.parent = parent;
    if (view.isEmpty()) {
        node.view = &emptyNode;
        node.empty = true;
        return &node;
    }
    node.view = view.node().get();
    node.keep = view.node();
    node.makesContent = node.view->makesContent();
    node.makesSameEveryFrame = node.makesContent && node.view->sameEveryFrame();
    {
        Reading reading(*this, node);
        node.view->build(node, *this);
    }
    // Has to follow build, which makes the child. The child's own traits are settled by then, so a
    // spacer under several modifiers passes its traits up through each of them.
    if (node.view->isUnaryModifier() && node.children.size() == 1) {
        const LayoutNode* child = node.children.front();
        node.priority = child->priority;
        node.spacer = child->spacer;
        node.empty = child->empty;
    }
    return &node;
}

LayoutNode& LayoutPass::newNode() {
    // Shared by all passes in the process, hence atomic. The first serial given out is 1; 0 marks
    // a released node.
    static std::atomic<std::uint64_t> serials = 0;
    ++nodeCount_;
    LayoutNode* node = nullptr;
    if (!free_.empty()) {
        node = free_.back();
        free_.pop_back();
    } else {
        // usedInBlock_ starts out equal to blockSize, so the first call makes the first block.
        // Growing `blocks_` moves only the owning pointers, not the nodes.
        if (usedInBlock_ == blockSize) {
            blocks_.push_back(std::make_unique<LayoutNode[]>(blockSize));
            usedInBlock_ = 0;
        }
        node = &blocks_.back()[usedInBlock_++];
    }
    node->serial = ++serials;
    return *node;
}

// Takes the whole subtree, reading serials and children before they are reset. The parent's list
// of children is not touched, so the caller must drop or replace the pointer there.
void LayoutPass::release(LayoutNode& node, std::vector<std::uint64_t>* serials) {
    if (serials) serials->push_back(node.serial);
    for (LayoutNode* child : node.children) release(*child, serials);
    // Each field is set back in place, not the whole node written anew: the
    // lists keep their room (the node made in its place next frame, the
    // same view most often, then allocates nothing for them), and the
    // measuring cache past its count is never read.
    node.view = nullptr;
    node.parent = nullptr;
    node.children.clear();
    // Room for one child: a leaf's place goes to a modifier as often as not.
    if (node.children.capacity() == 0) node.children.reserve(1);
    node.placed = node.animates = node.animatesInside = false;
    node.makesContent = node.makesSameEveryFrame = false;
    node.inkKnown = node.transforms = node.spacer = node.empty = false;
    node.reach = 0;
    node.through = nullptr;
    node.identity = nullptr;
    node.ink = {};
    node.frame = {};
    node.priority = 0;
    node.keep.reset();
    node.env = {};
    node.step.reset();
    node.framesDue = {};
    node.serial = 0;
    node.placedProposal = {};
    node.scopedIdentity.clear();
    node.scratch.reset();
    node.cacheCount = 0;
    node.moreCache.clear();
    // Children are pushed before their parent, and newNode takes from the back. After releasing P
    // with children A and B the list ends A, B, P, so a subtree made next gets P for its root.
    free_.push_back(&node);
    --nodeCount_;
}

Measured LayoutPass::measure(LayoutNode& node, ProposedSize proposal) {
    // A cached answer skips the view's measure, so what a view left in `scratch` comes from the
    // last proposal really measured, which need not be the one it is placed with.
    for (int i = 0; i < node.cacheCount; ++i) {
        if (node.cache[i].proposal == proposal) return node.cache[i].result;
    }
    for (const LayoutNode::CacheEntry& e : node.moreCache) {
        if (e.proposal == proposal) return e.result;
    }
    Measured m;
    {
        Reading reading(*this, node);
        m = node.view->measure(node, proposal, *this);
    }
    // Taken from the array itself, so it follows a change of its size. With six inline entries,
    // the seventh proposal is the first to go to moreCache.
    constexpr int capacity = static_cast<int>(sizeof(LayoutNode::cache) / sizeof(LayoutNode::CacheEntry));
    if (node.cacheCount < capacity) {
        node.cache[node.cacheCount++] = {proposal, m};
    } else {
        node.moreCache.push_back({proposal, m});
    }
    return m;
}

void LayoutPass::place(LayoutNode& node, const Rect& bounds, ProposedSize proposal) {
    node.frame = bounds;
    node.placedProposal = proposal;
    node.placed = true;
    Reading reading(*this, node);
    node.view->place(node, bounds, proposal, *this);
}

void LayoutPass::requestFrames(double interval, LayoutNode& node, std::optional<Time> step) {
    node.animates = true;
    node.step = step;
    // Written as a negation so that NaN falls back to a sixtieth of a second too, along with zero
    // and negative intervals.
    if (!(interval > 0)) interval = 1.0 / 60;
    node.framesDue = time_ + interval;
    // The shortest request wins: after 1/30 and 1/60 the pass reports 1/60.
    if (!frameInterval_ || interval < *frameInterval_) frameInterval_ = interval;
}

void LayoutPass::keepFrames(const LayoutNode& node) {
    // Only the time left counts. A node that asked at 10.0 for half a second is due at 10.5, so a
    // frame at 10.2 asks for 0.3; one already due gets a sixtieth.
    double interval = node.framesDue - time_;
    if (!(interval > 0)) interval = 1.0 / 60;
    if (!frameInterval_ || interval < *frameInterval_) frameInterval_ = interval;
}

double alignedX(double childWidth, double x, double width, HAlign alignment) {
    switch (alignment) {
        case HAlign::leading: return x;
        // A child wider than the space sticks out equally on both sides: 140 in 100 from x = 0
        // starts at -20.
        case HAlign::center: return x + (width - childWidth) / 2;
        case HAlign::trailing: return x + width - childWidth;
    }
    return x;
}

Point alignedOrigin(Size child, const Rect& in, Alignment alignment) {
    double y = in.y;
    switch (alignment.vertical) {
        case VAlign::top:
        case VAlign::firstTextBaseline: y = in.y; break;
        case VAlign::center: y = in.y + (in.height - child.height) / 2; break;
        case VAlign::bottom:
        case VAlign::lastTextBaseline: y = in.y + in.height - child.height; break;
    }
    return {alignedX(child.width, in.x, in.width, alignment.horizontal), y};
}

bool insideControl(const LayoutNode& self) {
    // Starts at the parent, so a control does not count as inside itself.
    for (const LayoutNode* n = self.parent; n; n = n->parent) {
        if (n->view->controlActions()) return true;
    }
    return false;
}

Path& keptPath() {
    thread_local Path path;
    path.clear();
    return path;
}

const Path& rectanglePath(const Rect& r) {
    Path& path = keptPath();
    path.addRect(r);
    return path;
}

void setIdentity(LayoutNode& self, const std::string& id) {
    // Without a scope the node points straight at the caller's string and copies nothing. With one
    // it points into itself, which holds because nodes keep their addresses.
    if (self.env[idScopeKey].empty()) {
        self.identity = &id;
        return;
    }
    // Written into the node's own string, whose room a reused node keeps.
    assignScopedId(self.scopedIdentity, self.env, id);
    self.identity = &self.scopedIdentity;
}

// The upper limit is applied last and wins when the two conflict: 10 with lo 50 and hi 30 becomes
// 50, then 30.
double clampDimension(double v, std::optional<double> lo, std::optional<double> hi) {
    if (lo && v < *lo) v = *lo;
    if (hi && v > *hi) v = *hi;
    return v;
}

}  // namespace plumi::platform

namespace plumi::platform {

void UnaryNode::build(LayoutNode& self, LayoutPass& pass) const {
    // The child is fully built before it joins the list, so while its build runs the parent link
    // is set but `self.children` is still empty.
    self.children.push_back(pass.instantiate(child_, childEnvironment(self), &self));
}

Measured UnaryNode::measure(LayoutNode& self, ProposedSize proposal, LayoutPass& pass) const {
    return pass.measure(only(self), proposal);
}

}  // namespace plumi::platform
