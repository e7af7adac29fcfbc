#pragma once

#include <string>

#include "Platform/View/Environment.hpp"
#include "Platform/View/View.hpp"

namespace plumi::platform {

// What a screen reader is told a control or text is.
enum class AccessibleRole { none, button, toggle, textField, slider, menuItem, text };

struct AccessibilityInfo {
    AccessibleRole role = AccessibleRole::none;
    std::string label;
    std::string value;  // a switch's "on"/"off", a field's text, a slider's amount
    std::string hint;   // what pressing it does
};

// Accessibility set on a view for the controls inside it: role, value and
// hint replace what a control says of itself; the label names a control that
// has none of its own (no label and no text inside).
inline const EnvironmentKey<AccessibilityInfo> accessibilityKey{AccessibilityInfo{}};
View accessibility(const View& view, AccessibilityInfo info);

// `outer` over `inner`: each field that `outer` sets wins.
AccessibilityInfo mergedAccessibility(const AccessibilityInfo& inner, const AccessibilityInfo& outer);

// One element of a laid-out tree as assistive technology sees it.
struct AccessibleElement {
    std::string id;  // the control's id; empty for texts
    AccessibilityInfo info;
    Rect frame;      // in the root's space
    bool enabled = true;
    bool pressable = false;  // has a tap action
    bool focusable = false;
};

}  // namespace plumi::platform
