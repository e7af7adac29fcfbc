#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Support/ViewResources.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Platform/View/Views.hpp"

namespace plumi::platform::testing {

// One set of fonts and caches for the whole test run: making a typesetter
// lists every installed font.
inline ViewResources& sharedResources() { return testsupport::sharedViewResources(); }

inline ViewLayout layOut(const View& view, Size size, Environment env = {}, Time time = Time{800000000}) {
    return ViewLayout(view, size, time, sharedResources(), env);
}

inline Rect frameOf(const ViewLayout& layout, const std::string& id) {
    auto node = layout.find(id);
    EXPECT_TRUE(node.has_value()) << "no view " << id;
    return node ? node->frame : Rect{-1, -1, -1, -1};
}

// A view of a fixed size, like an image.
inline View box(double w, double h) { return Fill(Color::rgb(0x808080)).frame(FrameSpec{w, h}); }

}  // namespace plumi::platform::testing

// Beside the types, where the test printer looks for them.
namespace plumi::geometry {
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
inline std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.width << "x" << s.height; }
}  // namespace plumi::geometry
