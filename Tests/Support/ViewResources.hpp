#pragma once

// One set of fonts and caches for the whole test process (making a
// typesetter lists every installed font); suites that draw also find their
// renders folder here.

#include "Platform/Shell/SystemClock.hpp"
#include "Platform/View/Views.hpp"
#include "Support/BundledFonts.hpp"
#include "Support/RendersFolder.hpp"

namespace testsupport {

inline plumi::platform::ViewResources& sharedViewResources() {
    registerBundledFontsOnce();
    static plumi::platform::ViewResources shared(plumi::platform::systemClock());
    return shared;
}

}  // namespace testsupport
