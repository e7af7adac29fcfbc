#include "Platform/View/Input.hpp"

#include <array>
#include <utility>

namespace plumi::platform {
namespace {

// X keysyms (X11/keysymdef.h) of the named keys; the first of a key is the one it sends.
constexpr std::array<std::pair<std::uint32_t, Key>, 20> keysyms{{
    {0xff0d, Key::enter},          // Return
    {0xff8d, Key::enter},          // KP_Enter
    {0xff1b, Key::escape},         // Escape
    {0xff09, Key::tab},            // Tab
    {0xfe20, Key::tab},            // ISO_Left_Tab (Shift-Tab)
    {0x0020, Key::space},          // space
    {0xff80, Key::space},          // KP_Space
    {0xff08, Key::backspace},      // BackSpace
    {0xffff, Key::deleteForward},  // Delete
    {0xff9f, Key::deleteForward},  // KP_Delete
    {0xff51, Key::leftArrow},      // Left
    {0xff53, Key::rightArrow},     // Right
    {0xff52, Key::upArrow},        // Up
    {0xff54, Key::downArrow},      // Down
    {0xff50, Key::home},           // Home
    {0xff57, Key::end},            // End
    {0xff55, Key::pageUp},         // Page_Up
    {0xff56, Key::pageDown},       // Page_Down
    {0xff95, Key::home},           // KP_Home
    {0xff9c, Key::end},            // KP_End
}};

}  // namespace

Key keyOf(std::uint32_t keysym) {
    for (const auto& [sym, key] : keysyms) {
        if (sym == keysym) return key;
    }
    return Key::other;
}

std::uint32_t keysymOf(Key key) {
    for (const auto& [sym, named] : keysyms) {
        if (named == key) return sym;
    }
    return 0;
}

KeyEvent KeyEvent::named(Key key, unsigned modifiers) {
    KeyEvent event;
    event.keyval = keysymOf(key);
    event.modifiers = modifiers;
    if (key == Key::space) event.text.push_back(' ');
    return event;
}

}  // namespace plumi::platform
