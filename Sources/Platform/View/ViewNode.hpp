#pragma once

// The machinery under View: the node kinds implement it; app code never needs
// this header.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/Time.hpp"
#include "Platform/Path.hpp"
#include "Platform/View/Environment.hpp"
#include "Platform/View/LayoutTypes.hpp"
#include "Platform/View/Input.hpp"
#include "Platform/View/LayoutTypes.hpp"
#include "Platform/View/View.hpp"

namespace plumi::platform {

class Canvas;
class LayoutPass;
class ViewResources;
class ViewStateStore;
struct LayoutNode;
class TextLayout;

// A child's answer to a proposal: its size and, when it holds text, where its
// first and last baselines lie (from its top). Without text both baselines
// are the bottom edge.
struct Measured {
    Size size;
    double firstBaseline = 0;
    double lastBaseline = 0;
    bool explicitBaseline = false;

    static Measured plain(Size s) { return {s, s.height, s.height, false}; }
};

// What a point hit: the nearest control around the frontmost content there.
// Only controls' content and content shapes count: decoration outside a
// control lets the point through to what lies below.
struct Hit {
    bool hit = false;                     // some content or control lies under the point
    const LayoutNode* control = nullptr;  // the control that takes it, if any
};

// A later frame's time as what animates reads it: the fixed clock's when
// one is set, else the frame's.
struct LaterFrame {
    Time time;
    bool fixedClock = false;
};

// A drawing of only part of a layout, split where one node comes in the
// order of drawing: what lies under it, or the node and what goes over it.
struct DrawSplit {
    const LayoutNode* at = nullptr;
    bool over = false;  // the node and what follows; else what comes before it
    bool reached = false;
    // Whether drawing goes on: what comes before the node ends at it.
    bool drawing() const { return over || !reached; }
};

// Where drawing happens.
struct DrawContext {
    Canvas& canvas;
    ViewResources& resources;
    DrawSplit* split = nullptr;  // none: everything
};

void drawChildren(const LayoutNode& self, DrawContext& context);
// Whether `inner` is `node` or lies inside it.
bool contains(const LayoutNode& node, const LayoutNode& inner);

class ViewNode {
public:
    virtual ~ViewNode() = default;

    // Makes the node's children; called once, when its instance is made.
    virtual void build(LayoutNode& self, LayoutPass& pass) const;
    virtual Measured measure(LayoutNode& self, ProposedSize proposal, LayoutPass& pass) const = 0;
    // Places the children in `bounds`, the rectangle of the size this node
    // answered for `proposal`. The default gives every child the same bounds.
    virtual void place(LayoutNode& self, const Rect& bounds, ProposedSize proposal, LayoutPass& pass) const;
    // Draws the node and its children. The default draws the children in order.
    virtual void draw(const LayoutNode& self, DrawContext& context) const;
    // The default maps the point with innerPoint and asks the children,
    // frontmost (last) first.
    virtual Hit hitTest(const LayoutNode& self, Point point) const;
    // Maps a point from the parent's space into the space the children are
    // laid out in; nothing when no point gets through (clipped, hidden).
    virtual std::optional<Point> innerPoint(const LayoutNode& self, Point point) const;
    // Passes layout traits (priority, spacer-ness) of its only child upward.
    virtual bool isUnaryModifier() const { return false; }
    // What inspection reports for this node.
    virtual double ownOpacity() const { return 1; }
    virtual Size ownScale() const { return {1, 1}; }
    // The transform from the children's space to the parent's, for nodes that
    // scale or rotate what they draw.
    virtual std::optional<Transform> drawTransform(const LayoutNode&) const { return std::nullopt; }
    // For controls: what they do with input.
    virtual const ControlActions* controlActions() const { return nullptr; }
    // Whether no input reaches the node's content (hit testing turned off).
    virtual bool blocksInput() const { return false; }
    // The text a text view laid out, for inspection; none for other views.
    virtual const TextLayout* laidOutText(const LayoutNode&) const { return nullptr; }
    // For hover regions: the callback for entering and leaving.
    virtual const std::function<void(bool)>* hoverAction() const { return nullptr; }
    // For scroll views: takes a wheel turn in points; true when it moved.
    virtual const std::function<bool(double dx, double dy)>* scrollAction(const LayoutNode&) const { return nullptr; }
    // For texts: what a screen reader reads.
    virtual std::optional<std::string> accessibleText() const { return std::nullopt; }
    // For layers that keep the keyboard inside while they show (popovers).
    virtual const FocusTrap* focusTrap() const { return nullptr; }
    // For accessibility elements: how the views inside are read.
    virtual const AccessibleGrouping* accessibleGrouping() const { return nullptr; }
    // How far (points, in the node's own space) its drawing may reach past
    // its frame and its children's: a shadow's blur, a canvas that paints
    // outside its bounds. Redrawing only what moves must cover it.
    virtual double inkReach(const LayoutNode&) const { return 0; }
    // Where the node itself paints (in the space of its frame) when it knows
    // better than its frame: a canvas told what its drawing covers. Its
    // children's drawing and its reach add to it.
    virtual std::optional<Rect> ownInk(const LayoutNode&) const { return std::nullopt; }
    // Whether the node paints within its frame by itself, not only through
    // its children (layout modifiers, stacks, readers paint nothing of their
    // own): where it draws is then its children's drawing alone.
    virtual bool paintsItself() const { return true; }
    // Whether it draws its children as they would draw alone, at most
    // moved or clipped, with nothing of its own under them: a drawing split
    // at a node inside it (DrawSplit) comes out as the whole one would. Not
    // so for a layer, a shadow or a mask, which draw them apart first.
    virtual bool drawsChildrenInPlace() const { return true; }
    // For nodes that asked for frames in steps (their `step` set): whether,
    // laid out again at `later` (a later frame's time, as animations read
    // it), they would make the same content. A stepped timeline between its
    // steps does; nodes that change every frame are not asked.
    virtual bool showsSameAt(const LayoutNode&, const LaterFrame&) const { return false; }
    // Whether the node makes its content from what it reads while it is built
    // (the environment, kept state): a later frame that remakes something
    // inside it remakes it from here, as a whole layout would.
    virtual bool makesContent() const { return false; }
    // For nodes that make their content: whether, made again in a later
    // frame, they would make the same (so what animates inside them can be
    // made again on its own).
    virtual bool sameEveryFrame() const { return false; }
};

// One use of a view in one layout pass: the node with its environment,
// children, measurements and final frame.
// What the walks of every frame read (the tree, whether and where it
// draws, whether it animates) comes first, in the node's first two cache
// lines: a frame that wakes with cold caches pays for every line it reads.
// LayoutPass::release sets each field back for the node's next use.
struct alignas(64) LayoutNode {
    const ViewNode* view = nullptr;
    LayoutNode* parent = nullptr;
    std::vector<LayoutNode*> children;
    bool placed = false;
    // The node asked for frames: its drawing changes with time. A stepped
    // timeline changes only at its steps, the last one being `step`.
    bool animates = false;
    // It or something inside it animates.
    bool animatesInside = false;
    // What its view says of the content it makes (kept here for the walk
    // of every later frame).
    bool makesContent = false;
    bool makesSameEveryFrame = false;
    bool inkKnown = false;
    // Its view moves, scales or turns what it draws (it has a draw
    // transform), and how far that drawing reaches past its frame and its
    // children's: known with its ink, for the walks up from what a frame
    // makes again.
    bool transforms = false;
    double reach = 0;
    // Where a walk for what animates goes on from a node with one child, or
    // with one child that animates: past the line of such children below it
    // that neither animate nor make content (they pass the walk on
    // unchanged). Known with its ink.
    LayoutNode* through = nullptr;
    // Where the node and all inside it may draw, in the space of `frame`;
    // known once the layout is complete.
    Rect ink;
    // Frame in the root's layout space (offsets included, scale and rotation
    // effects not), set when the node is placed.
    Rect frame;

    double priority = 0;
    bool spacer = false;
    bool empty = false;
    const std::string* identity = nullptr;
    std::shared_ptr<const ViewNode> keep;  // views made during layout live as long as the pass
    Environment env;
    std::optional<Time> step;
    // When the frames it asked for are due (the frame's time plus the interval).
    Time framesDue;
    // Tells this node from every other one made in this process, for the
    // kept view state it reads.
    std::uint64_t serial = 0;
    ProposedSize placedProposal;
    std::string scopedIdentity;  // the identity within an id scope, when there is one

    // Per-kind results kept from measuring to drawing.
    std::shared_ptr<void> scratch;

    // Every answer of this pass, so that nested stacks, which ask each child
    // about a few sizes for every size they are asked about, measure each
    // proposal once. Most nodes need no more than the inline entries.
    struct CacheEntry {
        ProposedSize proposal;
        Measured result;
    };
    int cacheCount = 0;
    std::vector<CacheEntry> moreCache;
    CacheEntry cache[6];
};

// One layout of one tree at one instant.
class LayoutPass {
public:
    LayoutPass(Time time, ViewResources& resources, ViewStateStore* state = nullptr)
        : time_(time), resources_(resources), state_(state) {}
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;

    LayoutNode* instantiate(const View& view, const Environment& env, LayoutNode* parent);
    Measured measure(LayoutNode& node, ProposedSize proposal);
    Size sizeThatFits(LayoutNode& node, ProposedSize proposal) { return measure(node, proposal).size; }
    void place(LayoutNode& node, const Rect& bounds, ProposedSize proposal);

    Time time() const { return time_; }
    // A later frame of the same layout (some of its nodes made again): its
    // time, and the frames asked for so far.
    void restart(Time time, std::optional<double> frameInterval = std::nullopt) {
        time_ = time;
        frameInterval_ = frameInterval;
    }
    ViewResources& resources() { return resources_; }
    // Asks the host for frames no further apart than `interval` seconds for
    // `node`, whose drawing changes with time (at `step`, the last of its
    // steps, when it changes only in steps).
    void requestFrames(double interval, LayoutNode& node, std::optional<Time> step = std::nullopt);
    // Counts in frames a node kept from an earlier frame still asks for.
    void keepFrames(const LayoutNode& node);
    std::optional<double> requestedFrameInterval() const { return frameInterval_; }
    // The nodes in use.
    std::size_t nodeCount() const { return nodeCount_; }
    // Gives back the nodes of a subtree no longer in the layout, for later
    // nodes to use; with `serials`, adds theirs to it.
    void release(LayoutNode& node, std::vector<std::uint64_t>* serials = nullptr);

private:
    // Nodes are made in blocks: one allocation each would be a large part
    // of a frame's cost. Their addresses never change.
    static constexpr std::size_t blockSize = 128;
    LayoutNode& newNode();
    // Tells the kept view state which node reads it, while `node` is made,
    // measured or placed.
    class Reading;

    Time time_;
    ViewResources& resources_;
    ViewStateStore* state_ = nullptr;
    std::vector<std::unique_ptr<LayoutNode[]>> blocks_;
    std::vector<LayoutNode*> free_;
    std::size_t usedInBlock_ = blockSize;
    std::size_t nodeCount_ = 0;
    std::optional<double> frameInterval_;
};

// Helpers shared by the node kinds.
// Where a child of the given size sits in `in`. Baseline alignments count as
// top (first) and bottom (last) here: with one child there is nothing to line up.
Point alignedOrigin(Size child, const Rect& in, Alignment alignment);
double alignedX(double childWidth, double x, double width, HAlign alignment);
double clampDimension(double v, std::optional<double> lo, std::optional<double> hi);
// Whether a control holds the node: drawn content takes hits only as part
// of a control's label; elsewhere it is decoration that clicks pass through.
bool insideControl(const LayoutNode& self);
// An empty path in room this thread keeps, for drawing that clips or fills
// with a path every frame: valid until the next call of either function.
Path& keptPath();
// The path of `r` in that room.
const Path& rectanglePath(const Rect& r);
// Gives the node the identity `id` (a string that lives as long as the
// node's view) within its environment's id scope.
void setIdentity(LayoutNode& self, const std::string& id);

}  // namespace plumi::platform

namespace plumi::platform {

// A node that wraps one child: by default it lays out, draws and hit-tests
// exactly like the child, and passes the child's layout traits up.
class UnaryNode : public ViewNode {
public:
    explicit UnaryNode(View child) : child_(std::move(child)) {}
    void build(LayoutNode& self, LayoutPass& pass) const override;
    Measured measure(LayoutNode& self, ProposedSize proposal, LayoutPass& pass) const override;
    bool isUnaryModifier() const override { return true; }
    bool paintsItself() const override { return false; }

protected:
    static LayoutNode& only(const LayoutNode& self) { return *self.children.front(); }
    // The environment the child sees.
    virtual Environment childEnvironment(const LayoutNode& self) const { return self.env; }
    View child_;
};

// A node whose one child is made while it is built (from the environment,
// the time, kept state ...): it lays out like that child and passes its
// layout traits up.
class MadeNode : public ViewNode {
public:
    bool paintsItself() const override { return false; }
    Measured measure(LayoutNode& self, ProposedSize proposal, LayoutPass& pass) const override {
        return pass.measure(*self.children.front(), proposal);
    }

protected:
    static void adopt(LayoutNode& self, LayoutPass& pass, const View& child) {
        LayoutNode* node = pass.instantiate(child, self.env, &self);
        self.children.push_back(node);
        self.priority = node->priority;
        self.spacer = node->spacer;
        self.empty = node->empty;
    }
};

}  // namespace plumi::platform
