#include "Platform/View/Accessibility.hpp"

namespace plumi::platform {

View accessibility(const View& view, AccessibilityInfo info) {
    return view.transformEnvironment([info = std::move(info)](const Environment& env) {
        return env.with(accessibilityKey, mergedAccessibility(env[accessibilityKey], info));
    });
}

}  // namespace plumi::platform
