#include "Platform/View/ViewLayout.hpp"

#include <glib.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <typeinfo>

#include "Platform/View/Controls.hpp"
#include "Platform/TextLayout.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewNode.hpp"
#include "Platform/View/ViewResources.hpp"

namespace plumi::platform {
namespace {

// The transform from a node's children's space to the window: every
// scale and rotation of its ancestors and of itself.
Transform toWindow(const LayoutNode* node) {
    Transform t;
    for (const LayoutNode* n = node; n; n = n->parent) {
        if (auto own = n->view->drawTransform(*n)) t = t.then(*own);
    }
    return t;
}

InspectedNode inspect(const LayoutNode& node) {
    InspectedNode out;
    out.id = node.identity ? *node.identity : std::string();
    out.frame = node.frame;
    // Effects right under the identity belong to it too.
    const LayoutNode* inner = &node;
    while (inner->view->isUnaryModifier() && inner->children.size() == 1) inner = inner->children.front();
    Transform t = toWindow(inner);
    // toWindow(inner) holds the transforms between inner and the node too.
    out.visualFrame = boundsOf(node.frame, t);
    for (const LayoutNode* n = inner; n; n = n->parent) {
        out.opacity *= n->view->ownOpacity();
        Size s = n->view->ownScale();
        out.scale.width *= s.width;
        out.scale.height *= s.height;
    }
    return out;
}

template <class F>
void walk(const LayoutNode* node, F&& f) {
    if (!node->placed) return;
    f(*node);
    for (const LayoutNode* c : node->children) walk(c, f);
}

// Whether a point in window space lies inside the node's own area, passing
// every clip and hidden modifier above it.
std::optional<Point> pointIn(const LayoutNode& node, Point windowPoint) {
    std::vector<const LayoutNode*> chain;
    for (const LayoutNode* n = &node; n; n = n->parent) chain.push_back(n);
    Point p = windowPoint;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const LayoutNode* n = *it;
        if (n == &node) break;
        auto q = n->view->innerPoint(*n, p);
        if (!q) return std::nullopt;
        p = *q;
    }
    return p;
}

// Whether layouts check their control ids: always in debug builds, and
// wherever PLUMI_CHECK_CONTROL_IDS is set (tests of release builds).
bool checksControlIds() {
#ifndef NDEBUG
    return true;
#else
    return g_getenv("PLUMI_CHECK_CONTROL_IDS") != nullptr;
#endif
}

// Once per id and process: hosts lay out every frame.
void warnAboutDuplicates(const std::vector<std::string>& ids) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard lock(mutex);
    for (const std::string& id : ids) {
        if (warned.insert(id).second) g_warning("more than one control has the id \"%s\"", id.c_str());
    }
}

bool takesInput(const ControlActions& a) {
    return a.onTap || a.onPressChanged || a.onDrag || a.onKey || a.onText || a.focusable;
}

// The ids of the controls input can reach: a copy with hit testing turned
// off (a view leaving in a transition) or a control that does nothing with
// input has nothing to confuse.
void collectInputIds(const LayoutNode* node, std::set<std::string>& seen, std::set<std::string>& twice) {
    if (!node->placed || node->view->blocksInput()) return;
    const ControlActions* actions = node->view->controlActions();
    if (actions && node->identity && takesInput(*actions) && !seen.insert(*node->identity).second)
        twice.insert(*node->identity);
    for (const LayoutNode* c : node->children) collectInputIds(c, seen, twice);
}

AccessibleRole inferredRole(const ControlActions& a) {
    if (a.accessibility.role != AccessibleRole::none) return a.accessibility.role;
    if (a.onText) return AccessibleRole::textField;
    if (a.onTap) return AccessibleRole::button;
    if (a.onDrag) return AccessibleRole::slider;
    return AccessibleRole::none;
}

// Collects controls and the texts outside them; a control with no label
// takes the texts drawn inside it as its label. With `texts`, the texts
// outside controls go there instead (an element that reads them as one).
// Appends elements gathered on their own list: who holds whom is counted
// anew from where they land (-2: the element just before them).
void appendHeld(std::vector<AccessibleElement>& out, std::vector<AccessibleElement> inner) {
    const int base = static_cast<int>(out.size());
    for (auto& e : inner) {
        if (e.container == -2) e.container = base - 1;
        else if (e.container >= 0) e.container += base;
        out.push_back(std::move(e));
    }
}

void walkAccessible(const LayoutNode* node, std::vector<AccessibleElement>& out, AccessibleElement* control = nullptr,
                    std::vector<std::string>* texts = nullptr);

// Whether the control `node` lies in names itself (a crew day "Mon, Mar 9:
// Yuzu Plumi, ..."): what is inside is part of what it says.
bool namedByControl(const LayoutNode* node) {
    for (const LayoutNode* n = node->parent; n; n = n->parent) {
        const ControlActions* actions = n->view->controlActions();
        if (!actions || !n->identity) continue;
        return !actions->accessibility.label.empty() || !n->env[accessibilityKey].label.empty();
    }
    return false;
}

// An element whose action is another control's tap (a card's "Close").
void lendAction(AccessibleElement& e) {
    if (e.info.actionControl.empty() || !e.id.empty()) return;
    e.id = e.info.actionControl;
    e.pressable = true;
}

// A component that reads as one element of its own: what is inside is not
// read, but its first control lends the element its id, so a press, the
// focus and a tap's action reach it. Inside an element that reads its
// texts as one, it is one more text; inside a control that its texts name
// (a toast's mascot) it stands on its own, as controls inside controls do.
void appendOwn(const LayoutNode* node, const AccessibleGrouping& grouping, std::vector<AccessibleElement>& out,
               std::vector<std::string>* texts) {
    if (!texts && namedByControl(node)) return;
    std::vector<std::string> inside;
    std::vector<AccessibleElement> controls;
    for (const LayoutNode* c : node->children) walkAccessible(c, controls, nullptr, &inside);
    const auto frame = boundsOf(node->frame, node->parent ? toWindow(node->parent) : Transform{});
    if (controls.empty() && texts) {
        if (!grouping.info.label.empty()) texts->push_back(grouping.info.label);
        return;
    }
    AccessibleElement e;
    if (!controls.empty()) {
        e = std::move(controls.front());
        // Its own words over the control's; a control that does nothing but
        // show a hover help reads as the text it is.
        e.info = mergedAccessibility(e.info, grouping.info);
        if (e.info.role == AccessibleRole::none) e.info.role = AccessibleRole::text;
    } else {
        if (grouping.info.label.empty() && grouping.info.role == AccessibleRole::none) return;
        e.info = grouping.info;
        if (e.info.role == AccessibleRole::none) e.info.role = AccessibleRole::text;
    }
    e.frame = frame;
    e.container = -1;
    lendAction(e);
    out.push_back(std::move(e));
}

void walkAccessible(const LayoutNode* node, std::vector<AccessibleElement>& out, AccessibleElement* control,
                    std::vector<std::string>* texts) {
    if (!node->placed) return;
    if (const AccessibleGrouping* grouping = node->view->accessibleGrouping()) {
        if (grouping->children == AccessibleChildren::ignore) return;
        if (grouping->children == AccessibleChildren::own) {
            appendOwn(node, *grouping, out, texts);
            return;
        }
        std::vector<std::string> inside;
        std::vector<AccessibleElement> controls;
        for (const LayoutNode* c : node->children) walkAccessible(c, controls, control, &inside);
        std::string joined;
        for (const auto& t : inside) joined += (joined.empty() ? "" : ", ") + t;
        const std::string label = grouping->info.label.empty() ? joined : grouping->info.label;
        const auto frame = boundsOf(node->frame, node->parent ? toWindow(node->parent) : Transform{});
        // Several controls read as one make a group that holds them (a row
        // of a preview button and a switch), each still named by itself.
        if (grouping->children == AccessibleChildren::combine && controls.size() == 1) {
            AccessibleElement& first = controls.front();
            AccessibilityInfo over = grouping->info;
            over.label = label;
            first.info = mergedAccessibility(first.info, over);
        } else if (grouping->children == AccessibleChildren::combine && controls.empty()) {
            if (texts) texts->push_back(label);
            else if (!label.empty()) {
                // A text, or what the element says it is (a countdown's timer).
                AccessibilityInfo info = grouping->info;
                if (info.role == AccessibleRole::none) info.role = AccessibleRole::text;
                info.label = label;
                AccessibleElement e{.info = std::move(info), .frame = frame};
                lendAction(e);
                out.push_back(std::move(e));
            }
        } else {
            AccessibleElement group;
            group.info = grouping->info;
            if (group.info.role == AccessibleRole::none) group.info.role = AccessibleRole::group;
            group.info.label = label;
            group.frame = frame;
            // A menu holds its items, as a toolkit's menu does, and a group
            // the controls inside it.
            if (group.info.role == AccessibleRole::menu || group.info.role == AccessibleRole::group) {
                for (auto& c : controls)
                    if (c.container < 0) c.container = -2;  // this group, numbered below
            }
            out.push_back(std::move(group));
        }
        appendHeld(out, std::move(controls));
        return;
    }
    const ControlActions* actions = node->view->controlActions();
    // The area around a popover is no control to read: Escape says what a
    // click there says. One that skips the focus but says what it is (a
    // page's text) is read all the same.
    if (actions && actions->skipsFocus && actions->accessibility.role == AccessibleRole::none) return;
    if (actions && node->identity) {
        AccessibleElement e;
        e.id = *node->identity;
        // What the views around say wins, but a label: the control's own
        // (or its texts') comes first, theirs (a row's title) fills in.
        const AccessibilityInfo& around = node->env[accessibilityKey];
        AccessibilityInfo outer = around;
        outer.label.clear();
        e.info = mergedAccessibility(actions->accessibility, outer);
        if (e.info.role == AccessibleRole::none) e.info.role = inferredRole(*actions);
        if (e.info.hint.empty()) e.info.hint = actions->help;
        e.frame = boundsOf(node->frame, node->parent ? toWindow(node->parent) : Transform{});
        e.enabled = node->env[isEnabledKey];
        e.pressable = static_cast<bool>(actions->onTap);
        e.focusable = takesFocus(*actions) && e.enabled;
        std::vector<AccessibleElement> inner;
        for (const LayoutNode* c : node->children) walkAccessible(c, inner, &e);
        if (e.info.label.empty()) e.info.label = around.label;
        // An icon alone reads as the words its tooltip shows a sighted user.
        if (e.info.label.empty()) e.info.label = actions->help;
        // Controls inside controls stand on their own.
        out.push_back(std::move(e));
        appendHeld(out, std::move(inner));
        return;
    }
    if (auto text = node->view->accessibleText(); text && !text->empty()) {
        if (control) {
            // Texts inside a control are its label when it has none.
            if (control->info.label.empty()) control->info.label = *text;
        } else if (texts) {
            texts->push_back(*text);
        } else {
            AccessibleElement e;
            e.info = {.role = AccessibleRole::text, .label = *text};
            e.frame = boundsOf(node->frame, node->parent ? toWindow(node->parent) : Transform{});
            out.push_back(std::move(e));
        }
        return;
    }
    for (const LayoutNode* c : node->children) walkAccessible(c, out, control, texts);
}

// Antialiasing, glyphs past their line boxes and strokes on the edge reach
// a little past a frame.
constexpr double inkMargin = 4;

// Where the node and all inside it may draw, from its children's: its
// frame (or where it says it paints) when it paints by itself, their drawing
// (through its transform), and what its own drawing reaches past them; an
// empty rectangle when nothing in it paints. Also whether anything in it
// animates, and where a walk for what animates goes on from it. Gives
// whether any of that changed.
bool settleInk(LayoutNode& node) {
    const Rect inkBefore = node.ink;
    const bool knownBefore = node.inkKnown, animatesBefore = node.animatesInside;
    const LayoutNode* throughBefore = node.through;
    const auto own = node.view->drawTransform(node);
    std::optional<Rect> ink = node.view->ownInk(node);
    // A node that moves, scales or turns what it draws paints there itself too.
    if (!ink && node.view->paintsItself()) ink = own ? boundsOf(node.frame, *own) : node.frame;
    if (ink) ink = ink->insetBy(-inkMargin, -inkMargin);
    std::optional<Rect> inside;
    bool animates = node.animates;
    int animating = 0;
    LayoutNode* animatingChild = nullptr;
    for (LayoutNode* c : node.children) {
        if (c->animatesInside) {
            ++animating;
            animatingChild = c;
        }
        if (!c->placed || c->ink.isEmpty()) continue;
        inside = inside ? united(*inside, c->ink) : c->ink;
    }
    node.animatesInside = animates || animating > 0;
    // The walk goes on into its only child, or the only one that animates,
    // and past that one when it neither animates nor makes content and
    // goes on into one child itself.
    LayoutNode* only = node.children.size() == 1 ? node.children.front() : animating == 1 ? animatingChild : nullptr;
    node.through = !only ? nullptr : !only->animates && !only->makesContent && only->through ? only->through : only;
    if (inside) {
        const Rect moved = own ? boundsOf(*inside, *own) : *inside;
        ink = ink ? united(*ink, moved) : moved;
    }
    const double reach = node.view->inkReach(node);
    node.transforms = own.has_value();
    node.reach = reach;
    if (!ink) node.ink = {node.frame.midX(), node.frame.midY(), 0, 0};
    else node.ink = reach > 0 ? ink->insetBy(-reach, -reach) : *ink;
    node.inkKnown = std::isfinite(node.ink.x) && std::isfinite(node.ink.y) && std::isfinite(node.ink.width) &&
                    std::isfinite(node.ink.height);
    return !(node.ink == inkBefore) || node.inkKnown != knownBefore || node.animatesInside != animatesBefore ||
           node.through != throughBefore;
}

void findInk(LayoutNode& node) {
    for (LayoutNode* c : node.children) findInk(*c);
    settleInk(node);
}

// Where `node` draws in the window: `toWindow` maps its frame's space to
// the window, `reach` is what drawing around it (a shadow above) may add.
std::optional<Rect> inkInWindow(const LayoutNode& node, const Transform& toWindow, double reach) {
    if (!node.placed || !node.inkKnown) return std::nullopt;
    return boundsOf(node.ink.insetBy(-reach, -reach), toWindow);
}

// Walks two layouts of one view side by side. What animates in either adds
// its drawing in both to `areas`; everything else must lie where it lay.
bool sameApartFromMotion(const LayoutNode& now, const LayoutNode& before, const Transform& toWindow, double reach,
                         std::vector<Rect>& areas) {
    if (now.placed != before.placed || typeid(*now.view) != typeid(*before.view)) return false;
    if (!now.placed) return true;
    // A stepped timeline between its steps shows what it showed.
    const bool stillStep = now.animates && before.animates && now.step && now.step == before.step;
    if ((now.animates || before.animates) && !stillStep) {
        const auto a = inkInWindow(now, toWindow, reach);
        const auto b = inkInWindow(before, toWindow, reach);
        if (!a || !b) return false;
        areas.push_back(*a);
        if (*b != *a) areas.push_back(*b);
        return true;
    }
    if (now.frame != before.frame || now.children.size() != before.children.size()) return false;
    const auto own = now.view->drawTransform(now);
    if (own != before.view->drawTransform(before)) return false;
    const Transform inner = own ? own->then(toWindow) : toWindow;
    reach += now.view->inkReach(now);
    for (std::size_t i = 0; i < now.children.size(); ++i) {
        if (!sameApartFromMotion(*now.children[i], *before.children[i], inner, reach, areas)) return false;
    }
    return true;
}

// Marks where a layout's own environment starts: what nodes set lies above it.
const EnvironmentKey<bool> layoutRootKey{false};

bool sameMeasure(const Measured& a, const Measured& b) {
    return a.size == b.size && a.firstBaseline == b.firstBaseline && a.lastBaseline == b.lastBaseline &&
           a.explicitBaseline == b.explicitBaseline;
}

bool hasAncestorIn(const LayoutNode* node, const std::vector<LayoutNode*>& set) {
    for (const LayoutNode* n = node->parent; n; n = n->parent) {
        if (std::find(set.begin(), set.end(), n) != set.end()) return true;
    }
    return false;
}

// Finds what a later frame must make again: each node that animates (and
// would not show the same then), or the nearest node above it that makes
// its content anew each frame, below anything kept that animates and below
// any maker that makes the same every frame. `kept` gets the nodes that
// animate and stay.
bool findRemakes(LayoutNode* node, LayoutNode* maker, const Environment& root, std::vector<LayoutNode*>& remakes,
                 std::vector<LayoutNode*>& kept) {
    if (!node->animatesInside) return true;
    if (node->makesContent) maker = node->makesSameEveryFrame ? nullptr : node;
    if (node->animates) {
        // Only what changes in steps can look the same a frame later; it is
        // asked about the new frame's time as its environment would give it,
        // read without making that environment.
        std::optional<LaterFrame> later;
        if (node->step) {
            const auto* clock = node->env.rebasedValue(fixedClockKey, layoutRootKey, root);
            const Time* frameTime = node->env.rebasedValue(frameTimeKey, layoutRootKey, root);
            if (!clock || !frameTime) return false;
            later = LaterFrame{.time = *clock ? (*clock)->now : *frameTime, .fixedClock = clock->has_value()};
        }
        if (!later || !node->view->showsSameAt(*node, *later)) {
            LayoutNode* remake = maker ? maker : node;
            if (std::find(remakes.begin(), remakes.end(), remake) == remakes.end()) remakes.push_back(remake);
            return true;
        }
        kept.push_back(node);
        maker = nullptr;
    }
    // A line of only children that pass the walk on is passed over.
    if (node->through) return findRemakes(node->through, maker, root, remakes, kept);
    for (LayoutNode* c : node->children) {
        if (!findRemakes(c, maker, root, remakes, kept)) return false;
    }
    return true;
}

}  // namespace

AccessibilityInfo mergedAccessibility(const AccessibilityInfo& inner, const AccessibilityInfo& outer) {
    AccessibilityInfo out = inner;
    if (outer.role != AccessibleRole::none) out.role = outer.role;
    if (!outer.label.empty()) out.label = outer.label;
    if (!outer.value.empty()) out.value = outer.value;
    if (!outer.hint.empty()) out.hint = outer.hint;
    if (outer.checked) out.checked = outer.checked;
    if (outer.selected) out.selected = outer.selected;
    if (outer.expanded) out.expanded = outer.expanded;
    if (outer.headingLevel != 0) out.headingLevel = outer.headingLevel;
    if (outer.live) out.live = true;
    if (outer.range) out.range = outer.range;
    if (!outer.actionName.empty()) {
        out.actionName = outer.actionName;
        out.actionControl = outer.actionControl;
    }
    return out;
}

Environment rootEnvironment(const Environment& base, Time time, double scale) {
    return base.with(frameTimeKey, time).with(displayScaleKey, scale);
}

ViewLayout::ViewLayout(const View& root, Size size, Time time, ViewResources& resources, const Environment& env)
    : root_(root), resources_(&resources), size_(size), time_(time) {
    rootEnv_ = (env.contains(frameTimeKey) ? env : env.with(frameTimeKey, time)).with(layoutRootKey, true);
    pass_ = std::make_unique<LayoutPass>(time, resources, rootEnv_[viewStateKey]);
    rootNode_ = pass_->instantiate(root_, rootEnv_, nullptr);
    ProposedSize proposal = ProposedSize::of(size);
    Size s = pass_->sizeThatFits(*rootNode_, proposal);
    // The content sits in the middle of the window.
    Rect window{0, 0, size.width, size.height};
    pass_->place(*rootNode_, Rect::of(alignedOrigin(s, window, Alignment::center()), s), proposal);
    findInk(*rootNode_);
    builtNodes_ = pass_->nodeCount();
    checksIds_ = checksControlIds();
    if (checksIds_) warnAboutDuplicates(duplicateControlIds());
}

const std::vector<Rect>* ViewLayout::advance(Time time, const Environment& env) {
    remade_.clear();
    scratch_.remade.clear();
    // Content a geometry reader made for an earlier placement is not given
    // back: past a limit a whole layout starts afresh.
    if (pass_->nodeCount() > 2 * builtNodes_ + 256) return nullptr;
    // Nothing asked for this frame: what changed is not known.
    if (!rootNode_->animatesInside) return nullptr;
    const Environment root =
        (env.contains(frameTimeKey) ? env : env.with(frameTimeKey, time)).with(layoutRootKey, true);
    // Kept from frame to frame, so that a steady frame allocates nothing here.
    std::vector<LayoutNode*>& remakes = scratch_.remakes;
    std::vector<LayoutNode*>& kept = scratch_.kept;
    std::vector<LayoutNode*>& found = scratch_.found;
    remakes.clear();
    kept.clear();
    // What the memo holds goes with this frame.
    struct Forget {
        Environment::RebaseMemo& memo;
        ~Forget() { memo.clear(); }
    } forget{scratch_.rebase};
    if (!findRemakes(rootNode_, nullptr, root, remakes, kept)) return nullptr;
    found.assign(remakes.begin(), remakes.end());
    std::erase_if(remakes, [&](const LayoutNode* n) { return hasAncestorIn(n, found); });
    std::erase_if(kept, [&](const LayoutNode* n) { return hasAncestorIn(n, remakes); });

    // Each is made anew in its place; nothing of the layout changes until
    // every one answers as before.
    const Time before = time_;
    const auto beforeInterval = pass_->requestedFrameInterval();
    pass_->restart(time);
    std::vector<LayoutNode*>& made = scratch_.made;
    made.clear();
    std::vector<Rect>& areas = scratch_.areas;
    areas.clear();
    const auto fail = [&]() -> const std::vector<Rect>* {
        for (LayoutNode* n : made) pass_->release(*n);
        pass_->restart(before, beforeInterval);
        return nullptr;
    };
    std::vector<Remake>& remade = scratch_.remade;
    for (LayoutNode* old : remakes) {
        const std::size_t areasBefore = areas.size();
        // Where this one draws, once its areas are in.
        const auto noteDrawn = [&] {
            std::optional<Rect> drawn;
            for (std::size_t i = areasBefore; i < areas.size(); ++i)
                drawn = drawn ? united(*drawn, areas[i]) : areas[i];
            std::uint64_t place = 0;
            if (const LayoutNode* parent = old->parent) {
                const auto& siblings = parent->children;
                const auto index = std::find(siblings.begin(), siblings.end(), old) - siblings.begin();
                place = parent->serial << 16 | (static_cast<std::uint64_t>(index) & 0xffff);
            }
            remade.push_back({.node = made.back(), .drawn = drawn, .place = place});
        };
        const auto envNow = old->env.rebased(layoutRootKey, root, &scratch_.rebase);
        if (!envNow) return fail();
        LayoutNode* node = pass_->instantiate(View(old->keep), *envNow, old->parent);
        made.push_back(node);
        if (node->priority != old->priority || node->spacer != old->spacer || node->empty != old->empty) return fail();
        for (int i = 0; i < old->cacheCount; ++i) {
            if (!sameMeasure(pass_->measure(*node, old->cache[i].proposal), old->cache[i].result)) return fail();
        }
        for (const LayoutNode::CacheEntry& e : old->moreCache) {
            if (!sameMeasure(pass_->measure(*node, e.proposal), e.result)) return fail();
        }
        if (old->placed) pass_->place(*node, old->frame, old->placedProposal);
        findInk(*node);
        // Where either draws, unless something above is not drawn: one
        // walk up gives that, the reach of the drawing around and the
        // transform to the window.
        bool shown = old->placed;
        double reach = 0;
        Transform t;
        for (const LayoutNode* a = old->parent; a && shown; a = a->parent) {
            shown = a->placed;
            reach += a->reach;
            if (!a->transforms) continue;
            if (auto own = a->view->drawTransform(*a)) t = t.then(*own);
        }
        if (!shown) {
            noteDrawn();
            continue;
        }
        // What lies where it lay in both needs no drawing; if anything that
        // does not animate moved, all either draws does.
        std::vector<Rect>& moved = scratch_.moved;
        moved.clear();
        if (sameApartFromMotion(*node, *old, t, reach, moved)) {
            areas.insert(areas.end(), moved.begin(), moved.end());
            noteDrawn();
            continue;
        }
        const auto now = inkInWindow(*node, t, reach);
        const auto was = inkInWindow(*old, t, reach);
        if (!now || !was) return fail();
        areas.push_back(*now);
        if (*was != *now) areas.push_back(*was);
        noteDrawn();
    }

    for (std::size_t i = 0; i < remakes.size(); ++i) {
        LayoutNode* old = remakes[i];
        if (LayoutNode* parent = old->parent) {
            std::replace(parent->children.begin(), parent->children.end(), old, made[i]);
        } else {
            rootNode_ = made[i];
        }
        pass_->release(*old, &remade_);
        // Above a node whose drawing and motion came out as they were,
        // nothing changes.
        for (LayoutNode* a = made[i]->parent; a && settleInk(*a); a = a->parent) {
        }
    }
    std::sort(remade_.begin(), remade_.end());
    for (const LayoutNode* n : kept) pass_->keepFrames(*n);
    time_ = time;
    rootEnv_ = root;
    if (checksIds_) warnAboutDuplicates(duplicateControlIds());
    return &areas;
}

ViewLayout::~ViewLayout() = default;
ViewLayout::ViewLayout(ViewLayout&&) noexcept = default;
ViewLayout& ViewLayout::operator=(ViewLayout&&) noexcept = default;

void ViewLayout::draw(Canvas& canvas) const {
    DrawContext context{canvas, *resources_};
    rootNode_->view->draw(*rootNode_, context);
}

bool ViewLayout::drawsApartAt(const LayoutNode& node) const {
    const LayoutNode* n = node.parent;
    for (; n; n = n->parent) {
        if (!n->placed || !n->view->drawsChildrenInPlace()) return false;
        if (n == rootNode_) return true;
    }
    return false;
}

void ViewLayout::drawSplit(Canvas& canvas, const LayoutNode& node, bool over) const {
    DrawSplit split{.at = &node, .over = over};
    DrawContext context{.canvas = canvas, .resources = *resources_, .split = &split};
    rootNode_->view->draw(*rootNode_, context);
}

std::optional<InspectedNode> ViewLayout::find(std::string_view id) const {
    auto all = findAll(id);
    if (all.empty()) return std::nullopt;
    return all.front();
}

std::vector<InspectedNode> ViewLayout::findAll(std::string_view id) const {
    std::vector<InspectedNode> out;
    walk(rootNode_, [&](const LayoutNode& n) {
        if (n.identity && *n.identity == id) out.push_back(inspect(n));
    });
    return out;
}

std::vector<std::string> ViewLayout::identities() const {
    std::vector<std::string> out;
    walk(rootNode_, [&](const LayoutNode& n) {
        if (n.identity) out.push_back(*n.identity);
    });
    return out;
}

std::vector<InspectedText> ViewLayout::texts() const {
    std::vector<InspectedText> out;
    walk(rootNode_, [&](const LayoutNode& n) {
        const TextLayout* text = n.placed ? n.view->laidOutText(n) : nullptr;
        if (!text) return;
        const char* chars = pango_layout_get_text(text->pango());
        out.push_back({chars ? chars : "", n.frame, text->lineCount(), text->isTruncated()});
    });
    return out;
}

std::optional<ControlHit> ViewLayout::controlAt(Point p) const {
    Hit h = rootNode_->view->hitTest(*rootNode_, p);
    if (!h.control || !h.control->identity) return std::nullopt;
    return control(*h.control->identity, p);
}

std::optional<ControlHit> ViewLayout::control(std::string_view id, Point windowPoint) const {
    std::optional<ControlHit> out;
    walk(rootNode_, [&](const LayoutNode& n) {
        if (out || !n.identity || *n.identity != id) return;
        const ControlActions* actions = n.view->controlActions();
        if (!actions) return;
        ControlHit hit;
        hit.id = *n.identity;
        hit.actions = actions;
        hit.frame = n.frame;
        Transform t = n.parent ? toWindow(n.parent) : Transform{};
        Point inner = t.inverted() ? t.inverted()->apply(windowPoint) : windowPoint;
        hit.local = {inner.x - n.frame.x, inner.y - n.frame.y};
        out = hit;
    });
    return out;
}

std::vector<HoverHit> ViewLayout::hoverAt(Point p) const {
    std::vector<HoverHit> out;
    walk(rootNode_, [&](const LayoutNode& n) {
        const auto* hover = n.view->hoverAction();
        const auto* actions = n.view->controlActions();
        if ((!hover && !actions) || !n.identity) return;
        auto local = pointIn(n, p);
        if (!local || !n.frame.contains(*local)) return;
        if (actions && !n.env[isEnabledKey]) return;
        out.push_back({*n.identity, hover});
    });
    return out;
}

namespace {

// The frontmost placed focus trap under `node` (the last one laid out).
const LayoutNode* frontTrap(const LayoutNode* node) {
    if (!node->placed || node->view->blocksInput()) return nullptr;
    const LayoutNode* found = node->view->focusTrap() ? node : nullptr;
    for (const LayoutNode* c : node->children) {
        if (const LayoutNode* inner = frontTrap(c)) found = inner;
    }
    return found;
}

void collectFocus(const LayoutNode* node, std::vector<ViewLayout::FocusStop>& out) {
    if (!node->placed || node->view->blocksInput()) return;
    const ControlActions* a = node->view->controlActions();
    if (a && node->identity && takesFocus(*a) && node->env[isEnabledKey])
        out.push_back({*node->identity, node->env[arrowGroupKey]});
    for (const LayoutNode* c : node->children) collectFocus(c, out);
}

const LayoutNode* findControlNode(const LayoutNode* node, std::string_view id) {
    if (!node->placed) return nullptr;
    if (node->identity && *node->identity == id && node->view->controlActions()) return node;
    for (const LayoutNode* c : node->children) {
        if (const LayoutNode* found = findControlNode(c, id)) return found;
    }
    return nullptr;
}

}  // namespace

std::vector<ViewLayout::FocusStop> ViewLayout::focusOrder() const {
    std::vector<FocusStop> out;
    const LayoutNode* trap = frontTrap(rootNode_);
    collectFocus(trap ? trap : rootNode_, out);
    return out;
}

std::vector<std::string> ViewLayout::focusableControls() const {
    std::vector<std::string> out;
    for (FocusStop& stop : focusOrder()) out.push_back(std::move(stop.id));
    return out;
}

std::optional<FocusTrap> ViewLayout::focusTrap() const {
    const LayoutNode* trap = frontTrap(rootNode_);
    if (!trap) return std::nullopt;
    return *trap->view->focusTrap();
}

bool ViewLayout::scrollIntoView(std::string_view id) const {
    const LayoutNode* control = findControlNode(rootNode_, id);
    if (!control) return false;
    // Room kept between the control and the scroll view's edge: its ring shows too.
    constexpr double room = 12;
    bool moved = false;
    Rect target = control->frame;
    for (const LayoutNode* n = control->parent; n; n = n->parent) {
        const auto* scroll = n->view->scrollAction(*n);
        if (!scroll) continue;
        const Rect view = n->frame;
        double dy = 0;
        if (target.height + 2 * room >= view.height || target.minY() - room < view.minY())
            dy = target.minY() - room - view.minY();
        else if (target.maxY() + room > view.maxY()) dy = target.maxY() + room - view.maxY();
        if (dy != 0 && (*scroll)(0, dy)) moved = true;
        // An outer scroll view shows the inner one's area.
        target = view;
    }
    return moved;
}

std::vector<std::string> ViewLayout::duplicateControlIds() const {
    std::set<std::string> seen, twice;
    collectInputIds(rootNode_, seen, twice);
    return {twice.begin(), twice.end()};
}

std::vector<const std::function<bool(double, double)>*> ViewLayout::scrollTargetsAt(Point p) const {
    std::vector<const std::function<bool(double, double)>*> out;
    walk(rootNode_, [&](const LayoutNode& n) {
        const auto* scroll = n.view->scrollAction(n);
        if (!scroll) return;
        auto local = pointIn(n, p);
        if (local && n.frame.contains(*local)) out.insert(out.begin(), scroll);
    });
    return out;
}

std::vector<AccessibleElement> ViewLayout::accessibleElements() const {
    std::vector<AccessibleElement> out;
    walkAccessible(rootNode_, out);
    // What is open now: the popovers shown in the tree and the window's own pop-up.
    std::set<std::string> open;
    walk(rootNode_, [&](const LayoutNode& n) {
        if (const FocusTrap* trap = n.view->focusTrap(); trap && !trap->anchor.empty()) open.insert(trap->anchor);
    });
    if (const std::string& opener = rootNode_->env[openedByKey]; !opener.empty()) open.insert(opener);
    markExpanded(out, open);
    return out;
}

std::optional<ControlHit> ViewLayout::defaultControl() const {
    std::optional<ControlHit> out;
    walk(rootNode_, [&](const LayoutNode& n) {
        const ControlActions* a = n.view->controlActions();
        if (!out && a && n.env[defaultActionKey] && n.identity && n.env[isEnabledKey]) out = control(*n.identity);
    });
    return out;
}

std::optional<double> ViewLayout::frameInterval() const { return pass_->requestedFrameInterval(); }

std::optional<std::vector<Rect>> ViewLayout::changedAreas(const ViewLayout& before) const {
    if (size_ != before.size_) return std::nullopt;
    std::vector<Rect> areas;
    if (!sameApartFromMotion(*rootNode_, *before.rootNode_, Transform{}, 0, areas)) return std::nullopt;
    return areas;
}
std::size_t ViewLayout::nodeCount() const { return pass_->nodeCount(); }

Image render(const View& view, Size size, double scale, Time time, const Environment& env, ViewResources* resources) {
    std::unique_ptr<ViewResources> own;
    if (!resources) {
        own = std::make_unique<ViewResources>(standingClock(time));
        resources = own.get();
    }
    Image image = Image::ofPoints(size, scale);
    Environment e = rootEnvironment(env, time, scale);
    ViewLayout layout(view, size, time, *resources, e);
    Canvas canvas(image);
    layout.draw(canvas);
    resources->endFrame();
    return image;
}

}  // namespace plumi::platform
