#pragma once

#include "Platform/View/Environment.hpp"

namespace plumi::platform {
class HostWindow;
class ViewLayout;
}  // namespace plumi::platform

namespace plumi {

// The see-through ground of a break window. Where a compositor blends the
// window over the desktop (its visual has an alpha channel), the backdrop
// stays clear and the page colour lies over the desktop with its dots;
// while that backdrop shows, the compositor is asked to blur behind the
// window. Without a compositor the window is opaque, and so is the backdrop.
class SeeThroughWindow {
public:
    explicit SeeThroughWindow(platform::HostWindow& host) : host_(host) {}

    // The window's look with what it shows of the desktop behind it.
    platform::Environment look(const platform::Environment& env) const;
    // After each frame: asks for the blur while the backdrop is clear.
    void drawn(const platform::ViewLayout* frame);

private:
    platform::HostWindow& host_;
    bool blurs_ = false;
};

}  // namespace plumi
