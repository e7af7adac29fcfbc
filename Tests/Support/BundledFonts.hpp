#pragma once

// Registers the app's own fonts once per test process, as the app's entry
// does at start; renders without them would fall back to another family.

#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"

namespace testsupport {

inline int registerBundledFontsOnce() {
    static const int fonts = plumi::platform::registerFontFolder(plumi::platform::resourcesFolder() / "Fonts");
    return fonts;
}

}  // namespace testsupport
