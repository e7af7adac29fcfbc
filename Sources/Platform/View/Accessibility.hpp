#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/View/Environment.hpp"
#include "Platform/View/View.hpp"

namespace plumi::platform {

// What a screen reader is told a control or text is.
enum class AccessibleRole {
    none,
    button,
    toggle,
    textField,
    slider,
    menuItem,
    text,
    group,
    radioButton,  // one choice of a set (a segment)
    comboBox,     // opens a list of choices (a dropdown)
    tab,          // a page of a window (a sidebar row)
    listItem,     // one item of a list (a shelf's day)
    menu,         // a list of menu items
    heading,      // a section's title in a document
    progressBar,  // how far something has come, read when asked
    timer,        // a running countdown, read when asked
    document,     // a page's whole text as one object (its value), read line by line
    image,        // a picture read by its name (a mascot that cannot be poked)
};

// A value on a scale: a slider's, a countdown's, a bar's progress.
struct AccessibleRange {
    double minimum = 0;
    double maximum = 1;
    double current = 0;
    double step = 0;  // the smallest change; 0 for any
    friend bool operator==(const AccessibleRange&, const AccessibleRange&) = default;
};

struct AccessibilityInfo {
    AccessibleRole role = AccessibleRole::none;
    std::string label;
    std::string value;  // a switch's "on"/"off", a field's text, a slider's amount
    std::string hint;   // what pressing it does
    // States a screen reader reads; nothing where the state does not apply.
    std::optional<bool> checked;   // a switch, a chosen segment
    std::optional<bool> selected;  // the chosen segment, sidebar row or day
    std::optional<bool> expanded;  // a control that opens a menu or unfolds rows
    int headingLevel = 0;          // a heading's level, 1 the document's title
    // Changes often while shown (a stepper's value): read politely, as a
    // live region, each time it changes.
    bool live = false;

    // Read as a number with its bounds (a slider, a countdown, a progress bar).
    std::optional<AccessibleRange> range;

    // An action the element offers by name (a card's "Close"): it does
    // what a tap on the control `actionControl` does, even where that
    // control is hidden from screen readers.
    std::string actionName;
    std::string actionControl;
};

// Accessibility set on a view for the controls inside it: role, value and
// hint replace what a control says of itself; the label names a control that
// has none of its own (no label and no text inside).
inline const EnvironmentKey<AccessibilityInfo> accessibilityKey{AccessibilityInfo{}};
View accessibility(const View& view, AccessibilityInfo info);

// How the views inside an accessibility element show to screen readers.
enum class AccessibleChildren {
    ignore,   // nothing inside is read: decoration
    combine,  // read as one: the texts inside label the control inside (or
              // make one text element when there is none); several controls
              // make one group, as `contain` does
    contain,  // one group element, labelled by its texts unless `info` names
              // it, holding the controls inside; the texts are not read on
              // their own
    own,      // one element that reads as `info` alone: nothing inside is read;
              // the first control inside lends it its actions and focus
};
struct AccessibleGrouping {
    AccessibleChildren children = AccessibleChildren::contain;
    AccessibilityInfo info;  // label, role and hint of the element (or the combined control)
};
View accessibilityElement(const View& view, AccessibleChildren children, AccessibilityInfo info = {});

// A component's own accessibility, made part of its view: one element that
// reads as `info` whatever the caller wraps around it (an outer label or
// role does not replace it). A control inside (a pokable mascot, a chip's
// hover help) is that element.
View accessibleAs(const View& view, AccessibilityInfo info);

// `outer` over `inner`: each field that `outer` sets wins.
AccessibilityInfo mergedAccessibility(const AccessibilityInfo& inner, const AccessibilityInfo& outer);

// The control whose pop-up shows in a window of its own (a menu the window
// opens outside its tree): it reads as expanded while that shows.
inline const EnvironmentKey<std::string> openedByKey{std::string{}};

// One element of a laid-out tree as assistive technology sees it.
struct AccessibleElement {
    std::string id;  // the control's id; empty for texts
    AccessibilityInfo info;
    Rect frame;  // in the root's space
    bool enabled = true;
    bool pressable = false;  // has a tap action
    bool focusable = false;
    // The element that holds it (a menu its items), as an index into the
    // same list; -1 for one that stands on its own.
    int container = -1;
};

// Controls that open something read expanded while it is open (their ids in
// `open`) and collapsed otherwise: a dropdown always opens something, other
// controls say so by setting `expanded` (false; a disclosure sets its own
// state, which stands when nothing it opens is in `open`).
void markExpanded(std::vector<AccessibleElement>& elements, const std::set<std::string>& open);

}  // namespace plumi::platform
