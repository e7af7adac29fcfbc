#pragma once

// Clicks as a window delivers them: at a point, to whatever control the
// layout's hit-testing finds there.

#include <string>

#include <gtest/gtest.h>

#include "Platform/View/ViewLayout.hpp"

namespace testsupport {

// A press and release at the middle of the control `id`, found by
// hit-testing as a window delivers it; fails the test when another control
// (or none) takes the hit.
inline void clickThroughHitTest(const plumi::platform::ViewLayout& layout, const std::string& id) {
    auto control = layout.control(id);
    ASSERT_TRUE(control) << id;
    auto hit = layout.controlAt(control->frame.center());
    ASSERT_TRUE(hit) << id;
    ASSERT_EQ(hit->id, id);
    ASSERT_TRUE(hit->actions && hit->actions->onTap) << id;
    hit->actions->onTap();
}

}  // namespace testsupport
