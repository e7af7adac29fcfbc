// The keyboard's focus ring in the app's design: drawn from its own role
// around a focused control, outside it, in light, dark and increased
// contrast; nothing while the pointer was used last.

#include <gtest/gtest.h>

#include <memory>

#include "DesignTestSupport.hpp"
#include "Platform/View/Controls.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Tamboro/UI/Design/AppearanceEnvironment.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"

using namespace plumi;
using namespace plumi::design::testing;

namespace {

platform::Environment focusedOn(const std::string& id, bool visible, const platform::Appearance& look) {
    auto interaction = std::make_shared<platform::InteractionState>();
    interaction->focused = id;
    interaction->focusVisible = visible;
    return scheme(look.scheme, look.increasedContrast)
        .with(platform::focusRingColorKey, Role::focusRing())
        .with(platform::interactionKey, std::shared_ptr<const platform::InteractionState>(interaction));
}

}  // namespace

TEST(FocusRing, DrawnFromItsRoleOutsideTheFocusedControlInEveryLook) {
    const platform::View page = stickerButton("ring.button", {"Take a break", ""}, [] {})
                                    .fixedSize()
                                    .padding(20)
                                    .background(platform::Fill(Role::page()));
    for (const platform::Appearance& look : {light, dark, lightContrast, darkContrast}) {
        SCOPED_TRACE(hexText(focusRingValues().value(look)));
        const auto layout = layOut(page, {240, 100}, focusedOn("ring.button", true, look));
        const platform::Rect f = frameOf(layout, "ring.button");
        const auto image = draw(page, {240, 100}, focusedOn("ring.button", true, look));
        // 3 pt out: the middle of the 2-pt ring, 2 pt off the control.
        EXPECT_EQ(pixelHex(image, f.midX(), f.minY() - 3), focusRingValues().value(look));
        EXPECT_EQ(pixelHex(image, f.minX() - 3, f.midY()), focusRingValues().value(look));
        // It reads against the page: never the page's own colour.
        EXPECT_NE(focusRingValues().value(look), hex(Role::page().resolve(look)));
        // After a click the ring goes; the page shows there again.
        const auto clicked = draw(page, {240, 100}, focusedOn("ring.button", false, look));
        EXPECT_EQ(pixelHex(clicked, f.midX(), f.minY() - 3), hex(Role::page().resolve(look)));
    }
}

TEST(FocusRing, TheAppsEnvironmentCarriesTheRole) {
    const platform::Environment env = appearanceEnvironment(plumi::Appearance::dark);
    EXPECT_EQ(hex(env[platform::focusRingColorKey].resolve(dark)), focusRingValues().dark);
}
