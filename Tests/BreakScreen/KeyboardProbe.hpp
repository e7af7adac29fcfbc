#pragma once

#include <string>

namespace breaktest {

// Whether another client of the X server could take the keyboard now (it
// lets go at once): false while some window holds a keyboard grab.
bool keyboardFreeForOthers(const std::string& display);

}  // namespace breaktest
