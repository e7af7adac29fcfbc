#include <gtest/gtest.h>

#include <algorithm>

#include "DesignTestSupport.hpp"
#include "Tamboro/UI/Design/PageGround.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/StickerEnvironment.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::design::testing;
using Part = StickerLayer::Part;

namespace {

bool has(const std::vector<StickerLayer>& layers, Part part) {
    return std::any_of(layers.begin(), layers.end(), [&](const StickerLayer& l) { return l.part == part; });
}

const StickerLayer& layer(const std::vector<StickerLayer>& layers, Part part) {
    auto it = std::find_if(layers.begin(), layers.end(), [&](const StickerLayer& l) { return l.part == part; });
    EXPECT_NE(it, layers.end());
    return *it;
}

void expectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-9) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-9) << what;
}

StickerBackground background(Surface surface, Lift lift, bool floating, double air = 0, bool onDark = false) {
    StickerSurface s{surface, Radius::card, lift, floating, Role::shadow(), false};
    if (onDark) s.shadow = fill(surface).mixed(Color::black(), 0.4);
    return s.background(air);
}

}  // namespace

TEST(StickerScales, RawValuesAndExactLookUp) {
    EXPECT_EQ(rawValue(Radius::small), 8);
    EXPECT_EQ(rawValue(Radius::large), 22);
    EXPECT_EQ(rawValue(Lift::hero), 8);
    EXPECT_EQ(rawValue(IconSize::huge), 17);
    EXPECT_EQ(radiusFromRawValue(12), Radius::control);
    EXPECT_EQ(radiusFromRawValue(13), std::nullopt);
    EXPECT_EQ(liftFromRawValue(0), Lift::flat);
    EXPECT_EQ(liftFromRawValue(4), Lift::float_);
    EXPECT_EQ(liftFromRawValue(4.5), std::nullopt);
    EXPECT_EQ(iconSizeFromRawValue(15), IconSize::large);
}

TEST(StickerSurfaces, FillsAndKinds) {
    EXPECT_EQ(hex(fill(Surface::paper).resolve(dark)), 0x141418u);
    EXPECT_EQ(kind(Surface::paper), SurfaceKind::neutral);
    EXPECT_EQ(kind(Surface::selected), SurfaceKind::selected);
    for (Surface s : {Surface::go, Surface::time, Surface::plumi, Surface::plumiTile, Surface::plumiTileWarm,
                      Surface::personality, Surface::live})
        EXPECT_TRUE(isPop(s));
    // The tiles are their pop colour mixed 0.3 toward white, perceptually.
    EXPECT_EQ(fill(Surface::plumiTile).resolve(light), Theme::soda().mixed(Color::white(), 0.3));
    EXPECT_EQ(fill(Surface::plumiTileWarm).resolve(dark), Theme::mango().mixed(Color::white(), 0.3));
}

TEST(StickerSurfaces, LayersByLiftAppearanceAndPlace) {
    // A flat sticker has no shadow layers at all, in either appearance.
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        auto layers = background(Surface::card, Lift::flat, true).layers({80, 40}, scheme, false);
        EXPECT_FALSE(has(layers, Part::shadow));
        EXPECT_FALSE(has(layers, Part::shadowRim));
    }
    // In light mode no layer is the keyline, and the shadow has no rim.
    auto lightGo = background(Surface::go, Lift::raised, true).layers({80, 40}, ColorScheme::light, false);
    EXPECT_FALSE(has(lightGo, Part::keyline));
    EXPECT_FALSE(has(lightGo, Part::shadowRim));
    EXPECT_TRUE(has(lightGo, Part::dieCut));
    // In dark mode a go sticker gets the light keyline; inside another pop sticker it does not; a card never.
    EXPECT_TRUE(
        has(background(Surface::go, Lift::raised, false).layers({80, 40}, ColorScheme::dark, false), Part::keyline));
    EXPECT_FALSE(
        has(background(Surface::go, Lift::raised, false).layers({80, 40}, ColorScheme::dark, true), Part::keyline));
    EXPECT_FALSE(
        has(background(Surface::card, Lift::raised, false).layers({80, 40}, ColorScheme::dark, false), Part::keyline));
    // A floating sticker's shadow gets the die-cut rim in dark mode.
    EXPECT_TRUE(
        has(background(Surface::card, Lift::raised, true).layers({80, 40}, ColorScheme::dark, false), Part::shadowRim));
    // Back to front.
    auto all = background(Surface::go, Lift::raised, true).layers({80, 40}, ColorScheme::dark, false);
    std::vector<Part> order;
    for (const auto& l : all) order.push_back(l.part);
    EXPECT_EQ(order, (std::vector<Part>{Part::shadow, Part::shadowRim, Part::dieCut, Part::dieCutEdge, Part::keyline,
                                        Part::face, Part::outline}));
}

TEST(StickerSurfaces, OutlineContentAndShadowColours) {
    auto plumiLayers = background(Surface::plumi, Lift::raised, false).layers({80, 40}, ColorScheme::dark, false);
    EXPECT_EQ(hex(layer(plumiLayers, Part::outline).color.resolve(dark)), 0x141418u);
    auto cardLayers = background(Surface::card, Lift::raised, false).layers({80, 40}, ColorScheme::dark, false);
    EXPECT_EQ(hex(layer(cardLayers, Part::outline).color.resolve(dark)), 0xE4E4DBu);
    EXPECT_EQ(layer(cardLayers, Part::outline).borderWidth, 2);
    // On a night ground the shadow is the fill darkened 40 % toward black.
    auto onDark = background(Surface::time, Lift::raised, false, 0, true).layers({80, 40}, ColorScheme::light, false);
    EXPECT_EQ(layer(onDark, Part::shadow).color.resolve(light), Theme::mango().mixed(Color::black(), 0.4));
    EXPECT_EQ(hex(layer(cardLayers, Part::shadow).color.resolve(light)), 0x141418u);

    EXPECT_EQ(hex(StickerSurface{Surface::card}.contentColor().resolve(dark)), 0xF2F2ECu);
    EXPECT_EQ(hex(StickerSurface{Surface::selected}.contentColor().resolve(light)), 0xF2F2ECu);
    EXPECT_EQ(hex(StickerSurface{Surface::live}.contentColor().resolve(dark)), 0x141418u);
}

TEST(StickerSurfaces, ShapesFollowTheFaceAtAConstantDistance) {
    auto layers = background(Surface::raised, Lift::raised, true).layers({80, 40}, ColorScheme::dark, false);
    const auto& rim = layer(layers, Part::dieCut);
    expectRect(rim.edge(), {-3, -3, 86, 46}, "rim");
    EXPECT_EQ(rim.shape.cornerRadius, 16 + 3);
    expectRect(layer(layers, Part::shadow).edge(), {0, 0, 86, 46}, "shadow");
    expectRect(layer(layers, Part::face).edge(), {0, 0, 80, 40}, "face");
    EXPECT_EQ(layer(layers, Part::face).shape.style, CornerStyle::continuous);

    // A capsule ignores the radius; its rim is as wide as the die cut all round.
    StickerBackground capsule{.fill = Role::go(),
                              .radius = 16,
                              .lift = 3,
                              .ink = Role::onPop(),
                              .shadow = Role::shadow(),
                              .dieCut = 3,
                              .capsule = true,
                              .keyline = true};
    auto capsuleLayers = capsule.layers({80, 24}, ColorScheme::dark, false);
    for (const auto& l : capsuleLayers) EXPECT_EQ(l.shape.kind, Shape::Kind::capsule);
    expectRect(layer(capsuleLayers, Part::dieCut).edge(), {-3, -3, 86, 30}, "capsule rim");
    expectRect(layer(capsuleLayers, Part::keyline).edge(), {-1.5, -1.5, 83, 27}, "keyline");
    EXPECT_EQ(capsuleLayers.front().shape.style, CornerStyle::circular);
}

TEST(StickerSurfaces, LayoutSlotReservesRimAndShadow) {
    View content = Fill(Color::clear()).frame(FrameSpec{80, 40}).id("content");
    // Not floating: no rim, nothing on top and leading, the lift on bottom and trailing.
    View resting = sticker(content, Surface::card, Radius::card, Lift::float_).id("sticker");
    ViewLayout a = layOut(resting, {84, 44});
    expectRect(frameOf(a, "sticker"), {0, 0, 84, 44}, "resting slot");
    expectRect(frameOf(a, "content"), {0, 0, 80, 40}, "resting face");

    // Floating with air 6: 3 on top and leading, 6 on bottom and trailing; the
    // face rises 6 up and left of its resting place.
    View floating = sticker(content, Surface::raised, Radius::card, Lift::raised, true).id("sticker");
    ViewLayout b = layOut(floating.environment(stickerAirKey, 6.0), {89, 49});
    expectRect(frameOf(b, "sticker"), {0, 0, 89, 49}, "floating slot");
    expectRect(b.find("content")->visualFrame, {3 - 6, 3 - 6, 80, 40}, "floating face");
    // Its shadow block lies 3 down and right of the resting place (the lift
    // grows by the air), grown by the rim.
    auto layers = background(Surface::raised, Lift::raised, true, 6).layers({80, 40}, ColorScheme::light, false);
    Rect shadow = layer(layers, Part::shadow).edge().offsetBy(3 - 6, 3 - 6);
    expectRect(shadow, {3 + 3 - 3, 3 + 3 - 3, 86, 46}, "shadow block");
}

TEST(StickerSurfaces, DrawnPixels) {
    View content = Fill(Color::clear()).frame(FrameSpec{60, 40});
    View card = sticker(content, Surface::go, Radius::small, Lift::raised).padding(10);
    // 60 by 40, the lift of 3 and 10 all round: 83 by 63.
    Image lightImage = draw(card, {83, 63}, scheme(ColorScheme::light));
    EXPECT_EQ(hexText(pixelHex(lightImage, 40, 30)), "C9F25C");    // face
    EXPECT_EQ(hexText(pixelHex(lightImage, 40, 10.5)), "141418");  // outline, top edge
    EXPECT_EQ(hexText(pixelHex(lightImage, 40, 51.5)), "141418");  // shadow block below
    EXPECT_EQ(lightImage.pixel(40, 8).alpha, 0);                   // nothing above: no keyline in light
    Image darkImage = draw(card, {83, 63}, scheme(ColorScheme::dark));
    EXPECT_EQ(hexText(pixelHex(darkImage, 40, 9.2)), "E4E4DB");   // the keyline around it
    EXPECT_EQ(hexText(pixelHex(darkImage, 40, 52.5)), "D6D6CD");  // the shadow in dark
}

TEST(StickerSurfaces, KeylineModifierOnlyInDarkAndOffPop) {
    View shape = Fill(Role::card()).frame(FrameSpec{40, 40});
    auto shapeOf = AnyInsettableShape::roundedRectangle(8);
    auto at = [&](const View& v, ColorScheme s) { return draw(v.padding(10), {60, 60}, scheme(s)).pixel(30, 9).alpha; };
    EXPECT_GT(at(keyline(shape, shapeOf, true), ColorScheme::dark), 200);
    EXPECT_EQ(at(keyline(shape, shapeOf, true), ColorScheme::light), 0);
    EXPECT_EQ(at(keyline(shape, shapeOf, false), ColorScheme::dark), 0);
    EXPECT_EQ(at(keyline(shape, shapeOf, true).environment(onPopStickerKey, true), ColorScheme::dark), 0);
}

TEST(PageGrounds, DotGridOnlyInDark) {
    Image lightImage = draw(pageGround(), {60, 60}, scheme(ColorScheme::light));
    EXPECT_EQ(hexText(pixelHex(lightImage, 14, 14)), "F2F2EC");
    // Four pixels a point, so that a pixel lies wholly inside a dot.
    Image darkImage = draw(pageGround(), {60, 60}, scheme(ColorScheme::dark), Time{800000000}, 4);
    EXPECT_EQ(hexText(pixelHex(darkImage, 14 * 4, 14 * 4)), "26262D");  // a dot at (14, 14)
    EXPECT_EQ(hexText(pixelHex(darkImage, 42 * 4, 42 * 4)), "26262D");  // the next one 28 further
    EXPECT_EQ(hexText(pixelHex(darkImage, 28 * 4, 14 * 4)), "141418");  // between dots
}
