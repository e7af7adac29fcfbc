#pragma once

#include <type_traits>

#include "Platform/Geometry.hpp"
#include "Platform/Path.hpp"

namespace plumi::SoftPlumi {

// The body warp of one frame, in the body's own frame of the art box (the
// body stands on y = 225 with its base point at (135, 225)).
struct Soft {
    // How far the right side is drawn out to the right; 0 or more.
    double reach = 0;
    // Sideways bend of the top (positive to the right).
    double sway = 0;
    // Downward push; it also makes the body bulge sideways.
    double sag = 0;

    bool isIdentity() const { return reach == 0 && sway == 0 && sag == 0; }

    // The warped point.
    platform::Point move(platform::Point p) const;
    // How far sway and sag (not the reach) move the point: carries rigid
    // items along with the bent body.
    platform::Point shift(platform::Point at) const;
    // The path with every point moved; the same path when nothing warps.
    platform::Path bend(const platform::Path& path) const;
    // The same into `out`, reusing its room (`out` must not be `path`).
    void bend(const platform::Path& path, platform::Path& out) const;

    friend bool operator==(const Soft&, const Soft&) = default;
};

// Every segment split into six equal parameter pieces, every end and
// control point passed through `f`; lines and closes become six lines.
template <typename F>
platform::Path warped(const platform::Path& path, F&& f);

namespace detail {
platform::Path warpedBy(const platform::Path& path, platform::Point (*f)(const void*, platform::Point),
                        const void* state);
void warpedInto(const platform::Path& path, platform::Point (*f)(const void*, platform::Point), const void* state,
                platform::Path& out);
}  // namespace detail

template <typename F>
platform::Path warped(const platform::Path& path, F&& f) {
    using Fn = std::remove_reference_t<F>;
    return detail::warpedBy(
        path, [](const void* state, platform::Point p) { return (*static_cast<const Fn*>(state))(p); }, &f);
}

}  // namespace plumi::SoftPlumi
