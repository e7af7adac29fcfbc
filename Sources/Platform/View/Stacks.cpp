/*
 * Arranges views in a row or a column, lays them over one another, or leaves flexible gaps between
 * them. A row or column runs the same sharing step for measuring and for placing, so equal
 * proposals lead to the same division; a second step turns the resulting slots into a size,
 * baselines and offsets across the stack. The stack hands its axis down through the environment,
 * where a spacer reads which way to grow, and a spacer marks its node in build so that the sharing
 * can serve it last.
 */
#include "Platform/View/Stacks.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory_resource>
#include <numeric>

#include "Platform/View/ViewNode.hpp"

namespace plumi::platform {
namespace {

// Which way a spacer grows: set by a stack for its children.
const EnvironmentKey<std::optional<Axis>> enclosingStackAxis{std::nullopt};

// Main and cross lengths, so that one algorithm serves rows and columns alike; make goes the other
// way and builds a proposal from the two.
double along(Size s, Axis a) { return a == Axis::horizontal ? s.width : s.height; }
double across(Size s, Axis a) { return a == Axis::horizontal ? s.height : s.width; }
ProposedSize make(Axis a, std::optional<double> main, std::optional<double> cross) {
    return a == Axis::horizontal ? ProposedSize{main, cross} : ProposedSize{cross, main};
}

// Room on the stack for what one measuring or placing of a stack works
// with: a stack of a few children allocates nothing; a longer one takes
// the rest from the heap.
class StackRoom {
public:
    // The pointer leads into this object, so a container using it must be declared after the room
    // and be destroyed before it.
    std::pmr::memory_resource* resource() { return &arena_; }

private:
    std::array<std::byte, 1536> bytes_;
    // Must stay below bytes_, whose address it takes. A monotonic resource gives nothing back
    // until it is destroyed, so a growing vector leaves its old blocks behind; reserving first
    // keeps the buffer from filling up that way.
    std::pmr::monotonic_buffer_resource arena_{bytes_.data(), bytes_.size()};
};

// One child that is not empty, for the length of a single layout. The proposal is kept beside the
// measurement because placing must offer the child the same proposal again, or it could arrange
// itself for another size.
struct Slot {
    LayoutNode* node;
    double gapBefore;
    ProposedSize proposal;
    Measured measured;
};

class StackNode final : public ViewNode {
public:
    bool paintsItself() const override { return false; }
    StackNode(Axis axis, HAlign h, VAlign v, std::optional<double> spacing, std::vector<View> children)
        : axis_(axis), h_(h), v_(v), spacing_(spacing), children_(std::move(children)) {}

    void build(LayoutNode& self, LayoutPass& pass) const override {
        // Replaces the axis of any stack further out, so a spacer follows the nearest row or
        // column. Views between them that pass the environment on unchanged do not alter this.
        Environment env = self.env.with(enclosingStackAxis, std::optional<Axis>(axis_));
        self.children.reserve(children_.size());
        for (const View& v : children_) {
            if (v.isEmpty()) continue;
            self.children.push_back(pass.instantiate(v, env, &self));
        }
    }

    Measured measure(LayoutNode& self, ProposedSize proposal, LayoutPass& pass) const override {
        StackRoom room;
        const std::pmr::vector<Slot> slots = layout(self, proposal, pass, room.resource());
        return result(slots, nullptr);
    }

    void place(LayoutNode& self, const Rect& bounds, ProposedSize proposal, LayoutPass& pass) const override {
        StackRoom room;
        const std::pmr::vector<Slot> slots = layout(self, proposal, pass, room.resource());
        std::pmr::vector<double> crossOffsets(room.resource());
        crossOffsets.reserve(slots.size());
        Measured total = result(slots, &crossOffsets);
        double crossSpace = across(bounds.size(), axis_);
        double crossShift = 0;  // centre the content when the bounds are larger than asked
        // Bounds 100 high around a centred row 60 high shift all its children down by 20. Without
        // spare room the shift stays zero, and content that is too large starts at the top or
        // leading edge.
        if (crossSpace > across(total.size, axis_)) {
            double extra = crossSpace - across(total.size, axis_);
            crossShift = crossFraction() * extra;
        }
        // Nothing is centred along the main axis: the children start at the edge of the bounds and
        // spare length stays behind the last one.
        double pos = axis_ == Axis::horizontal ? bounds.x : bounds.y;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const Slot& s = slots[i];
            pos += s.gapBefore;
            double crossPos = (axis_ == Axis::horizontal ? bounds.y : bounds.x) + crossShift + crossOffsets[i];
            Rect r = axis_ == Axis::horizontal ? Rect{pos, crossPos, s.measured.size.width, s.measured.size.height}
                                               : Rect{crossPos, pos, s.measured.size.width, s.measured.size.height};
            pass.place(*s.node, r, s.proposal);
            pos += along(s.measured.size, axis_);
        }
    }

private:
    // The share of spare cross space that goes before the content. For the baseline alignments it
    // only moves the aligned row as a whole, to the top or the bottom, since the offsets between
    // its children come from their baselines.
    double crossFraction() const {
        if (axis_ == Axis::horizontal) {
            switch (v_) {
                case VAlign::top:
                case VAlign::firstTextBaseline: return 0;
                case VAlign::center: return 0.5;
                case VAlign::bottom:
                case VAlign::lastTextBaseline: return 1;
            }
        }
        switch (h_) {
            case HAlign::leading: return 0;
            case HAlign::center: return 0.5;
            case HAlign::trailing: return 1;
        }
        return 0.5;
    }

    // Gives one slot per child that is not empty, in child order, with gap, proposal and
    // measurement filled in. The serving order below differs from the child order, so the sharing
    // works through indexes and the slots themselves are never reordered.
    std::pmr::vector<Slot> layout(LayoutNode& self, ProposedSize proposal, LayoutPass& pass,
                                  std::pmr::memory_resource* room) const {
        std::pmr::vector<Slot> slots(room);
        slots.reserve(self.children.size());
        const LayoutNode* previous = nullptr;
        double spacingTotal = 0;
        for (LayoutNode* child : self.children) {
            // An instantiated child can still be empty; it gets no slot, and so no gap opens on
            // either side of it.
            if (child->empty) continue;
            double gap = 0;
            if (previous) {
                // A spacing given by the caller holds next to spacers too; only the default drops
                // from 8 to 0 there. Three plain children thus have gaps of 0, 8 and 8.
                gap = spacing_ ? *spacing_ : (previous->spacer || child->spacer ? 0 : 8);
            }
            spacingTotal += gap;
            slots.push_back({child, gap, {}, {}});
            previous = child;
        }
        std::optional<double> main = proposal.along(axis_);
        std::optional<double> cross = proposal.along(axis_ == Axis::horizontal ? Axis::vertical : Axis::horizontal);
        // With no length to share, each child is asked for its ideal length and spacers come out
        // at their minimum.
        if (!main) {
            for (Slot& s : slots) {
                s.proposal = make(axis_, std::nullopt, cross);
                s.measured = pass.measure(*s.node, s.proposal);
            }
            return slots;
        }

        // Share the space out. Rigid children (one size whatever they are
        // offered) take theirs first; then the flexible ones, higher priority
        // first and within a priority the least flexible first, each offered
        // an even share of what is left after the minimums of those still to
        // come; spacers last, sharing only what remains.
        struct Flex {
            std::size_t index;
            double minimum;
            double flexibility;
        };
        std::pmr::vector<Flex> flexible(room), spacers(room);
        flexible.reserve(slots.size());
        // May fall below zero when gaps and rigid children need more than is offered; the shares
        // are then held at zero.
        double remaining = *main - spacingTotal;
        double reserved = 0;  // the minimums of the flexible children and spacers not yet served
        for (std::size_t i = 0; i < slots.size(); ++i) {
            Slot& s = slots[i];
            // Each child is probed at zero and at unbounded length, and the difference is its
            // flexibility: a child that takes 20 at least and 120 at most has 100.
            const ProposedSize widest = make(axis_, unbounded, cross);
            const double lo = along(pass.sizeThatFits(*s.node, make(axis_, 0.0, cross)), axis_);
            // The full measurement is taken here, not only the size, because a rigid child keeps
            // it as its final result.
            const Measured hi = pass.measure(*s.node, widest);
            const double flexibility = along(hi.size, axis_) - lo;
            // Tested before rigidity, so a spacer always joins the spacers, whatever its two
            // probes say.
            if (s.node->spacer) {
                spacers.push_back({i, lo, flexibility});
            } else if (flexibility <= 1e-9) {
                s.proposal = widest;
                s.measured = hi;
                remaining -= lo;
                continue;
            } else {
                flexible.push_back({i, lo, flexibility});
            }
            reserved += lo;
        }
        // Equal children compare as false both ways, which sorting needs and which leaves them in
        // child order.
        const auto before = [&](const Flex& a, const Flex& b) {
            double pa = slots[a.index].node->priority, pb = slots[b.index].node->priority;
            if (pa != pb) return pa > pb;
            return a.flexibility < b.flexibility;
        };
        // stable_sort takes a buffer from the heap: a stack's few flexible
        // children are sorted in place, keeping their order among equals.
        if (flexible.size() <= 16) {
            for (std::size_t i = 1; i < flexible.size(); ++i) {
                for (std::size_t j = i; j > 0 && before(flexible[j], flexible[j - 1]); --j)
                    std::swap(flexible[j], flexible[j - 1]);
            }
        } else {
            std::stable_sort(flexible.begin(), flexible.end(), before);
        }
        // Works on remaining and reserved by reference, so each call carries on where the last one
        // stopped. The flexible children must therefore be served before the spacers.
        auto serve = [&](const std::pmr::vector<Flex>& group, bool byPriority) {
            for (std::size_t g = 0; g < group.size();) {
                // Children of one priority share what the later ones do not need.
                const double priority = slots[group[g].index].node->priority;
                std::size_t end = g;
                double groupMinimum = 0;
                for (; end < group.size() && (!byPriority || slots[group[end].index].node->priority == priority);
                     ++end) {
                    groupMinimum += group[end].minimum;
                }
                // From here reserved covers only the groups still to come. With 300 to share among
                // one flexible child and a spacer of minimum 20, the child is offered 280 and the
                // spacer keeps its 20.
                reserved -= groupMinimum;
                double groupRemaining = remaining - reserved;
                // The count falls with each child, so what one leaves over is spread among the
                // rest. Of 300 for three children each is due 100; if the first uses 40, the next
                // is offered 260 / 2 = 130. This is why the least flexible go first.
                for (std::size_t count = end - g; g < end; ++g, --count) {
                    Slot& s = slots[group[g].index];
                    // A child offered zero may still take its minimum, so a crowded stack grows
                    // longer than its proposal.
                    const double share = std::max(0.0, groupRemaining / static_cast<double>(count));
                    s.proposal = make(axis_, share, cross);
                    s.measured = pass.measure(*s.node, s.proposal);
                    // The length really taken counts, not the share offered, which a child may
                    // fall short of or exceed.
                    const double used = along(s.measured.size, axis_);
                    groupRemaining -= used;
                    remaining -= used;
                }
            }
        };
        serve(flexible, true);
        serve(spacers, false);  // one group, whatever their priority
        return slots;
    }

    // The stack's size and baselines; `crossOffsets` gets each child's position
    // across the stack.
    Measured result(const std::pmr::vector<Slot>& slots, std::pmr::vector<double>* crossOffsets) const {
        // The size adds up what the children took, so it can be shorter or longer than the
        // proposal.
        double mainTotal = 0;
        for (const Slot& s : slots) mainTotal += s.gapBefore + along(s.measured.size, axis_);
        bool baselineAligned = axis_ == Axis::horizontal &&
                               (v_ == VAlign::firstTextBaseline || v_ == VAlign::lastTextBaseline);
        auto guide = [&](const Measured& m) {
            return v_ == VAlign::firstTextBaseline ? m.firstBaseline : m.lastBaseline;
        };
        double crossTotal = 0;
        double above = 0, below = 0;
        if (baselineAligned) {
            for (const Slot& s : slots) {
                // The tallest part above the baseline and the tallest part below it can come from
                // different children. Baselines at 12 of 16 and at 20 of 26 give 20 above and 6
                // below, so the row is 26 high and the offsets are 8 and 0.
                above = std::max(above, guide(s.measured));
                below = std::max(below, s.measured.size.height - guide(s.measured));
            }
            crossTotal = above + below;
        } else {
            for (const Slot& s : slots) crossTotal = std::max(crossTotal, across(s.measured.size, axis_));
        }
        if (crossOffsets) {
            crossOffsets->clear();
            for (const Slot& s : slots) {
                double c = across(s.measured.size, axis_);
                crossOffsets->push_back(baselineAligned ? above - guide(s.measured)
                                                        : (crossTotal - c) * crossFraction());
            }
        }

        Size size = axis_ == Axis::horizontal ? Size{mainTotal, crossTotal} : Size{crossTotal, mainTotal};
        Measured out = Measured::plain(size);
        if (baselineAligned) {
            bool any = std::any_of(slots.begin(), slots.end(),
                                   [](const Slot& s) { return s.measured.explicitBaseline; });
            // The children's chosen baselines all meet on this line, so it serves as both first
            // and last.
            out.firstBaseline = out.lastBaseline = above;
            // Explicit only if some child's baseline is, because an enclosing stack passes over
            // children without an explicit one.
            out.explicitBaseline = any;
            return out;
        }
        // Otherwise the first and last baselines of the children that have one.
        double pos = 0;
        bool first = true;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const Slot& s = slots[i];
            pos += s.gapBefore;
            if (s.measured.explicitBaseline) {
                double c = across(s.measured.size, axis_);
                // In a column a child's baseline moves with its position along the stack; in a row
                // it moves with the same cross offset that crossOffsets receives.
                double offset = axis_ == Axis::vertical ? pos : (crossTotal - c) * crossFraction();
                double fb = offset + s.measured.firstBaseline;
                double lb = offset + s.measured.lastBaseline;
                // The first child with an explicit baseline sets both values. Further down a
                // column only the last baseline can change, while children side by side have no
                // vertical order, so a row takes the lowest and highest values.
                if (first) {
                    out.firstBaseline = fb;
                    out.lastBaseline = lb;
                    out.explicitBaseline = true;
                    first = false;
                } else if (axis_ == Axis::vertical) {
                    out.lastBaseline = lb;
                } else {
                    out.firstBaseline = std::min(out.firstBaseline, fb);
                    out.lastBaseline = std::max(out.lastBaseline, lb);
                }
            }
            pos += along(s.measured.size, axis_);
        }
        return out;
    }

    Axis axis_;
    HAlign h_;
    VAlign v_;
    std::optional<double> spacing_;
    std::vector<View> children_;
};

// Offers each child the whole proposal and takes the largest width and height among them. Its
// children keep the environment as it came, including the axis of a stack around it.
class ZStackNode final : public ViewNode {
public:
    bool paintsItself() const override { return false; }
    ZStackNode(Alignment alignment, std::vector<View> children)
        : alignment_(alignment), children_(std::move(children)) {}

    void build(LayoutNode& self, LayoutPass& pass) const override {
        self.children.reserve(children_.size());
        for (const View& v : children_) {
            if (v.isEmpty()) continue;
            self.children.push_back(pass.instantiate(v, self.env, &self));
        }
    }

    Measured measure(LayoutNode& self, ProposedSize proposal, LayoutPass& pass) const override {
        double above = 0, below = 0, width = 0, height = 0;
        bool any = false;
        // The first child in order with an explicit baseline supplies the stack's own, unless the
        // alignment is by baseline.
        Measured firstExplicit;
        for (LayoutNode* child : self.children) {
            Measured m = pass.measure(*child, proposal);
            width = std::max(width, m.size.width);
            height = std::max(height, m.size.height);
            double g = guide(m);
            above = std::max(above, g);
            below = std::max(below, m.size.height - g);
            if (m.explicitBaseline && !any) {
                any = true;
                firstExplicit = m;
            }
        }
        if (baselineAligned()) {
            // Can be higher than the tallest child: a baseline at 10 of 30 and one at 20 of 24
            // give 20 above and 20 below, so 40.
            Measured out = Measured::plain({width, above + below});
            out.firstBaseline = out.lastBaseline = above;
            out.explicitBaseline = any;
            return out;
        }
        Measured out = Measured::plain({width, height});
        if (any) {
            // The child's baselines count from its own top, so they are moved by where the child
            // would sit in a stack of just this size.
            Point o = alignedOrigin(firstExplicit.size, Rect{0, 0, width, height}, alignment_);
            out.firstBaseline = o.y + firstExplicit.firstBaseline;
            out.lastBaseline = o.y + firstExplicit.lastBaseline;
            out.explicitBaseline = true;
        }
        return out;
    }

    void place(LayoutNode& self, const Rect& bounds, ProposedSize proposal, LayoutPass& pass) const override {
        double above = 0;
        if (baselineAligned()) {
            // Measured again with the same proposal, because measure leaves its result nowhere.
            // The highest baseline has to be known before the first child can be placed.
            for (LayoutNode* child : self.children) above = std::max(above, guide(pass.measure(*child, proposal)));
        }
        for (LayoutNode* child : self.children) {
            Measured m = pass.measure(*child, proposal);
            Point o = alignedOrigin(m.size, bounds, alignment_);
            // Only the vertical position is replaced; the horizontal one keeps the alignment. The
            // line lies `above` below the top of the bounds, so spare height stays at the bottom.
            if (baselineAligned()) o.y = bounds.y + above - guide(m);
            pass.place(*child, Rect::of(o, m.size), proposal);
        }
    }

private:
    bool baselineAligned() const {
        return alignment_.vertical == VAlign::firstTextBaseline || alignment_.vertical == VAlign::lastTextBaseline;
    }
    double guide(const Measured& m) const {
        return alignment_.vertical == VAlign::lastTextBaseline ? m.lastBaseline : m.firstBaseline;
    }

    Alignment alignment_;
    std::vector<View> children_;
};

class SpacerNode final : public ViewNode {
public:
    bool paintsItself() const override { return false; }
    explicit SpacerNode(double minLength) : minLength_(minLength) {}

    // Set during build because the stack reads the mark for its gaps and its grouping before it
    // measures the spacer.
    void build(LayoutNode& self, LayoutPass&) const override { self.spacer = true; }

    Measured measure(LayoutNode& self, ProposedSize proposal, LayoutPass&) const override {
        std::optional<Axis> axis = self.env[enclosingStackAxis];
        // Never below the minimum, which also stands in for a missing proposal: with a minimum of
        // 10, offers of 4, 50 and none give 10, 50 and 10.
        auto grow = [&](std::optional<double> p) { return std::max(minLength_, p.value_or(minLength_)); };
        // With no row or column anywhere around it, a spacer grows both ways.
        if (!axis) return Measured::plain({grow(proposal.width), grow(proposal.height)});
        // Zero across the stack, so a spacer never makes a row higher or a column wider.
        if (*axis == Axis::horizontal) return Measured::plain({grow(proposal.width), 0});
        return Measured::plain({0, grow(proposal.height)});
    }

    // Answers each point with an empty hit, so the gap is not a target of its own.
    Hit hitTest(const LayoutNode&, Point) const override { return {}; }

private:
    double minLength_;
};

}  // namespace

// A column never reads its vertical alignment, so the centre passed here has no effect; the same
// goes for a row's horizontal one.
VStack::VStack(VStackSpec details, std::vector<View> children)
    : View(makeShared<StackNode>(Axis::vertical, details.alignment, VAlign::center, details.spacing,
                                 std::move(children))) {}

HStack::HStack(HStackSpec details, std::vector<View> children)
    : View(makeShared<StackNode>(Axis::horizontal, HAlign::center, details.alignment, details.spacing,
                                 std::move(children))) {}

ZStack::ZStack(Alignment alignment, std::vector<View> children)
    : View(makeShared<ZStackNode>(alignment, std::move(children))) {}

Spacer::Spacer(double minLength) : View(makeShared<SpacerNode>(minLength)) {}

}  // namespace plumi::platform
