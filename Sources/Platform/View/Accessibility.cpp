/*
 * Screen-reader descriptions reach a view either by merging into the environment its content
 * reads, or through a wrapper node that reports one grouping for what it holds. Expanded states
 * are settled separately, on a list of elements, from the ids of whatever is open.
 */
#include "Platform/View/Accessibility.hpp"

#include "Platform/View/ViewNode.hpp"

namespace plumi::platform {

View accessibility(const View& view, AccessibilityInfo info) {
    return view.transformEnvironment([info = std::move(info)](const Environment& env) {
        // Fields set in `info` win over those already in the environment; the rest stay as they
        // were.
        return env.with(accessibilityKey, mergedAccessibility(env[accessibilityKey], info));
    });
}

namespace {

class GroupingNode final : public UnaryNode {
public:
    GroupingNode(View child, AccessibleGrouping grouping)
        : UnaryNode(std::move(child)), grouping_(std::move(grouping)) {}
    const AccessibleGrouping* accessibleGrouping() const override { return &grouping_; }

private:
    AccessibleGrouping grouping_;
};

}  // namespace

View accessibilityElement(const View& view, AccessibleChildren children, AccessibilityInfo info) {
    return View(makeShared<GroupingNode>(view, AccessibleGrouping{children, std::move(info)}));
}

View accessibleAs(const View& view, AccessibilityInfo info) {
    return accessibilityElement(view, AccessibleChildren::own, std::move(info));
}

void markExpanded(std::vector<AccessibleElement>& elements, const std::set<std::string>& open) {
    for (AccessibleElement& e : elements) {
        if (e.id.empty()) continue;
        // Being open overrides a state the element set itself; a closed dropdown with no state
        // gets false, while a button with none keeps none.
        if (open.contains(e.id)) e.info.expanded = true;
        // A disclosure says itself whether its rows are out.
        else if (!e.info.expanded && e.info.role == AccessibleRole::comboBox) e.info.expanded = false;
    }
}

}  // namespace plumi::platform
