#pragma once

#include <string>

namespace plumi::app {

// Accessibility: announcements for screen readers, and the user's motion
// preference.
class A11y {
public:
    virtual ~A11y() = default;
    // A high-priority announcement of the text.
    virtual void announce(const std::string& text) = 0;
    // The user asked for reduced motion.
    virtual bool reduceMotion() const = 0;
};

}  // namespace plumi::app
