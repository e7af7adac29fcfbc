#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "PlumiCore/Foundation/Time.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/View/Accessibility.hpp"

namespace plumi::platform {

enum class CursorStyle { arrow, pointingHand, text };

// Modifier keys held with a key or a click.
enum KeyModifier : unsigned { modShift = 1, modControl = 2, modAlt = 4, modSuper = 8 };

// The keys views act on, by name; every other key is `other` (read its text).
enum class Key {
    other,
    enter,  // Return and the keypad's Enter
    escape,
    tab,  // also Shift-Tab, which X sends as ISO_Left_Tab
    space,
    backspace,
    deleteForward,
    leftArrow,
    rightArrow,
    upArrow,
    downArrow,
    home,
    end,
    pageUp,
    pageDown,
};

// The named key of an X keysym.
Key keyOf(std::uint32_t keysym);
// The keysym a named key sends; 0 for `other`.
std::uint32_t keysymOf(Key key);

struct KeyEvent {
    std::uint32_t keyval = 0;  // an X keysym, as the host received it
    std::string text;          // what the key types, UTF-8; empty for control keys
    unsigned modifiers = 0;
    bool repeat = false;

    Key key() const { return keyOf(keyval); }
    // A press of a named key, as the host would deliver it.
    static KeyEvent named(Key key, unsigned modifiers = 0);
};

// A drag over a control, in the control's own coordinates (its frame's top
// left is the origin).
struct DragEvent {
    enum class Phase { changed, ended };
    Phase phase = Phase::changed;
    Point start;
    Point location;
    unsigned modifiers = 0;  // held when the button went down
};

// What a control looks like right now, as the host tracks it by id. The
// change times let a view animate from explicit time.
struct ControlState {
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
    bool enabled = true;
    Time hoverChanged;
    Time pressChanged;
};

// Hover, press and focus by control id, kept by the host between frames.
class InteractionState {
public:
    std::string hovered;  // the control under the pointer
    std::string pressed;  // the control the pointer went down on, while held
    std::string focused;  // the control that takes the keys
    // The focused control shows its ring: the keyboard moved the focus last
    // (a click hides it again, as desktops do).
    bool focusVisible = false;
    std::map<std::string, Time> hoverChanged;
    std::map<std::string, Time> pressChanged;
    // The input method's composition for the focused control, not yet committed.
    std::string preedit;
    int preeditCursor = 0;  // in bytes

    ControlState state(const std::string& id) const;
};

// What a control does with input.
struct ControlActions {
    std::function<void()> onTap;                   // released over the control it went down on
    std::function<void(bool)> onPressChanged;      // went down (true) and came up (false)
    std::function<void(const DragEvent&)> onDrag;  // moved while held
    std::function<bool(const KeyEvent&)> onKey;    // a key while focused; true when used
    // Text the input method committed while focused; with it the control
    // takes typed text through the input method.
    std::function<void(const std::string&)> onText;
    // A value set from outside, on the scale of `accessibility.range` (a
    // screen reader setting a slider, or stepping it up or down).
    std::function<void(double)> onValue;
    // Takes the keys only when asked (text fields); every other control
    // that takes a press takes the keyboard focus anyway, unless it
    // `skipsFocus` (the area around a popover, which a click outside means).
    bool focusable = false;
    bool skipsFocus = false;
    CursorStyle cursor = CursorStyle::arrow;
    std::string help;  // tooltip text
    // Role, label, value and hint for screen readers; with no role a control
    // with onText reads as a text field and one with onTap as a button.
    AccessibilityInfo accessibility;
};

// Whether the keyboard can focus a control with these actions: every one
// that takes a press, a drag or keys, unless it skips the focus.
bool takesFocus(const ControlActions& actions);

// A layer that keeps the keyboard inside while it shows (a popover): Tab
// cycles its controls, Escape dismisses it, and the focus goes back to
// where it was when it leaves.
struct FocusTrap {
    std::string id;
    std::function<void()> dismiss;
    std::string anchor;  // the control that opened it, read as expanded meanwhile
};

}  // namespace plumi::platform
