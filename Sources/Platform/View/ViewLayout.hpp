#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlumiCore/Foundation/Time.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Platform/View/Environment.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Input.hpp"
#include "Platform/View/View.hpp"

namespace plumi::platform {

class LayoutPass;
class ViewResources;
struct LayoutNode;

// What inspection reports about a view with an identity.
struct InspectedNode {
    std::string id;
    Rect frame;          // layout frame in the root's space
    Rect visualFrame;    // the frame as drawn, after every offset, scale and rotation on it and above it
    double opacity = 1;  // every group opacity on it and above it, multiplied
    Size scale{1, 1};    // every scale effect on it and above it, multiplied
};

// A text as laid out: what it says, where, in how many lines, and whether
// its line limit cut it (an ellipsis shows).
struct InspectedText {
    std::string text;
    Rect frame;
    int lines = 0;
    bool truncated = false;
};

// A control under a point, with the point in the control's own coordinates.
struct ControlHit {
    std::string id;
    const ControlActions* actions = nullptr;
    Point local;
    Rect frame;
};

// A hover region (or control) under a point.
struct HoverHit {
    std::string id;
    const std::function<void(bool)>* action = nullptr;  // for hover regions; none for controls
};

// A tree laid out at one size and one instant: drawn, inspected and
// hit-tested from the same frames.
class ViewLayout {
public:
    ViewLayout(const View& root, Size size, Time time, ViewResources& resources, const Environment& env = {});
    ~ViewLayout();
    ViewLayout(ViewLayout&&) noexcept;
    ViewLayout& operator=(ViewLayout&&) noexcept;

    Size size() const { return size_; }
    Time time() const { return time_; }
    void draw(Canvas& canvas) const;

    // The first view (in drawing order) with the identity, or nothing.
    std::optional<InspectedNode> find(std::string_view id) const;
    std::vector<InspectedNode> findAll(std::string_view id) const;
    std::vector<std::string> identities() const;
    // Every text that was placed, in drawing order.
    std::vector<InspectedText> texts() const;

    // The control that takes a click at `p` (window coordinates): the
    // frontmost content there decides; nothing when it belongs to no control.
    std::optional<ControlHit> controlAt(Point p) const;
    // The control with this id, for keys and for drags that left it.
    std::optional<ControlHit> control(std::string_view id, Point windowPoint = {}) const;
    // Every hover region and control whose area holds `p`.
    std::vector<HoverHit> hoverAt(Point p) const;
    // The controls the keyboard can focus, in reading order (the order the
    // views are laid out in: top to bottom, leading to trailing, scroll
    // views' content included); only those inside the frontmost focus trap
    // while one shows.
    std::vector<std::string> focusableControls() const;
    struct FocusStop {
        std::string id;
        ArrowGroup group;
    };
    std::vector<FocusStop> focusOrder() const;
    // The frontmost layer that keeps the keyboard inside, if one shows.
    std::optional<FocusTrap> focusTrap() const;
    // Scrolls every scroll view around the control so that the control
    // shows with a little room around it; true when something moved.
    bool scrollIntoView(std::string_view id) const;
    // Ids that more than one control taking input has: input would reach
    // only the first. Debug builds warn about them as each layout is made.
    std::vector<std::string> duplicateControlIds() const;
    // The scroll views under `p`, innermost first.
    std::vector<const std::function<bool(double, double)>*> scrollTargetsAt(Point p) const;
    // The controls and texts a screen reader sees, in drawing order.
    std::vector<AccessibleElement> accessibleElements() const;
    // The control Return presses when nothing focused took the key.
    std::optional<ControlHit> defaultControl() const;

    // While something animates: the longest gap the host may leave between frames.
    std::optional<double> frameInterval() const;
    // Where this layout's picture can differ from `before`'s, a layout of the
    // same view at the same size a moment earlier with nothing but time
    // passed (window points): the drawing of whatever animates in either,
    // grown by what its drawing may reach past its frames. Nothing when
    // something that does not animate moved or changed its kind (an
    // animating view took another size and pushed its neighbours): then the
    // whole picture has to be drawn again.
    std::optional<std::vector<Rect>> changedAreas(const ViewLayout& before) const;
    std::size_t nodeCount() const;

    // Makes this the layout of a moment later, `time`, when nothing but
    // time passed (`env` being the same values as before at the new time):
    // what animates is made, measured and placed again, everything else is
    // kept, as a whole layout would make it the same. Gives where the
    // picture can have changed, as changedAreas would. Nothing, with the
    // layout as it was, when a node made again answers its measuring
    // differently (its neighbours would move): then a whole layout is needed.
    // The areas live until the next advance.
    const std::vector<Rect>* advance(Time time, const Environment& env);
    // The serials of the nodes the last advance took out (sorted): the view
    // state only they read goes.
    const std::vector<std::uint64_t>& remade() const { return remade_; }
    // What the last advance made anew, each with where it and what it
    // replaced draw (window points; none when it is not drawn).
    struct Remake {
        const LayoutNode* node = nullptr;
        std::optional<Rect> drawn;
        // Its place, the same from frame to frame while the node above it
        // stays: that node's serial and which of its children it is; 0 at the root.
        std::uint64_t place = 0;
    };
    const std::vector<Remake>& remakes() const { return scratch_.remade; }
    // Whether the picture can be drawn split at `node` (DrawSplit): every
    // node above it draws its children in place.
    bool drawsApartAt(const LayoutNode& node) const;
    // Draws only what comes under `node` in the order of drawing, or (`over`)
    // the node and all that goes over it; the two together make draw's picture.
    void drawSplit(Canvas& canvas, const LayoutNode& node, bool over) const;
    const View& root() const { return root_; }

private:
    std::unique_ptr<LayoutPass> pass_;
    View root_;
    LayoutNode* rootNode_ = nullptr;
    ViewResources* resources_ = nullptr;
    Size size_;
    Time time_;
    Environment rootEnv_;
    std::size_t builtNodes_ = 0;  // how many nodes the whole layout made
    bool checksIds_ = false;      // whether its later frames check control ids, as it did
    std::vector<std::uint64_t> remade_;
    // What advance works with, kept between frames.
    struct Scratch {
        std::vector<LayoutNode*> remakes, kept, found, made;
        std::vector<Rect> moved, areas;
        std::vector<Remake> remade;
        Environment::RebaseMemo rebase;
    } scratch_;
};

// The environment every layout starts from: the frame's time, scale,
// appearance and so on are added on top of `base`.
Environment rootEnvironment(const Environment& base, Time time, double scale);

// Draws a view into a new image of `size` points at `scale` pixels per
// point, at the instant `time`; no display needed. Without `resources` a
// private set is made for this one call.
Image render(const View& view, Size size, double scale, Time time, const Environment& env = {},
             ViewResources* resources = nullptr);

}  // namespace plumi::platform
