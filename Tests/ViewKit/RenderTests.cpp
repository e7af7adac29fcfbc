/*
 * Renders views into in-memory images and checks single pixels, and lays views out to check their
 * frames. The helpers build a sample card from colours that depend on the scheme. The card's test
 * renders it once per scheme, writes each picture as a PNG, then takes frames from a separate
 * layout to decide which pixels to sample, so both passes must get the same view, size and
 * environment. The later tests use small plain views: the rendered ones run at scale 1, where a
 * point is a pixel, and the scale and rotation one reads only the layout.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Support/RendersFolder.hpp"
#include "ViewKitTestSupport.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;

namespace {

// Colours that follow the scheme, the way the app's roles do.
ViewColor role(std::uint32_t light, std::uint32_t dark) {
    // The closure runs once an appearance is known, after role has returned, so it holds both hex
    // values by copy.
    return ViewColor::dynamic(
        [=](const Appearance& a) { return Color::rgb(a.scheme == ColorScheme::dark ? dark : light); });
}
const ViewColor page = role(0xF2F2EC, 0x141418);
const ViewColor cardColor = role(0xFFFFFF, 0x1F1F25);
const ViewColor ink = role(0x141418, 0xE4E4DB);
const ViewColor text = role(0x141418, 0xF2F2EC);
const ViewColor muted = role(0x5C5C64, 0xA9A9B1);
// One colour for both schemes, unlike the roles above, so the card test can expect the same button
// hex in light and dark.
const ViewColor go = Color::rgb(0xC9F25C);

// Builds a fresh TextSettings, so fields not set here take their defaults rather than values from
// an enclosing view.
View styled(View v, double size, int weight) {
    TextSettings s;
    s.font.family = bodyFamily;
    s.font.size = size;
    s.font.weight = weight;
    return v.environment(textSettingsKey, s);
}

View progressBar(double fraction) {
    return GeometryReader([fraction](Size size) {
               // The 6 is the fill's padding of 3 on both sides. In a 240 wide bar a fraction of
               // 0.4 gives 234 * 0.4 = 93.6. The floor of 8 keeps a stub visible at zero, and the
               // clamp keeps fractions above 1 inside the outline. The id goes on after the
               // padding, so the frame found under it is 6 wider than w.
               double w = std::max(8.0, (size.width - 6) * std::clamp(fraction, 0.0, 1.0));
               return ZStack(
                   Alignment::leading(),
                   {
                       ShapeView(ViewShape::capsule(), cardColor),
                       ShapeView(ViewShape::capsule(), ink).frame(FrameSpec{w, 10}).padding(3).id("progress.fill"),
                       StrokeView(ViewShape::capsule(), ink, StrokeStyle{.width = 2}, true),
                   });
           })
        .frame(FrameSpec{.height = 16});
}

View symbolButton() {
    return Button(
               "card.start", [] {},
               [](const ControlState& state) {
                   // The label is built from the control's state: pressed fades it to 0.6, so the
                   // pixel checks rely on the unpressed look. Symbol and text take their dark
                   // colour from the foregroundColor around them.
                   return HStack(HStackSpec{.spacing = 6},
                                 {
                                     SymbolView("forward.fill", 13).id("card.symbol"),
                                     styled(Text("start break"), 13, 700),
                                 })
                       .padding(EdgeInsets{0, 12, 0, 12})
                       .frame(FrameSpec{.height = 30})
                       .foregroundColor(Color::rgb(0x141418))
                       .background(ZStack({
                           ShapeView(ViewShape::roundedRectangle(8), Color::rgb(0x141418)).offset(3, 3),
                           ShapeView(ViewShape::roundedRectangle(8), go),
                           StrokeView(ViewShape::roundedRectangle(8), Color::rgb(0x141418), StrokeStyle{.width = 2},
                                      true),
                       }))
                       .opacity(state.pressed ? 0.6 : 1);
               })
        .fixedSize();
}

View sampleCard() {
    View body = VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 10},
                       {
                           styled(Text("Quick break in"), 13, 500).foregroundColor(muted).id("card.label"),
                           styled(Text("12:40"), 40, 800).id("card.clock"),
                           progressBar(0.4).id("card.progress"),
                           styled(Text("Rest your eyes: look at something far away for twenty seconds."), 13, 400)
                               .foregroundColor(muted)
                               .id("card.body"),
                           symbolButton(),
                       });
    // The order of modifiers matters. Padding comes before the width, so the content gets 280 - 40
    // = 240. The id "card" comes before the unbounded frame, so it names the 280 wide card, while
    // the page colour behind that frame fills the whole window.
    return body.padding(20)
        .frame(FrameSpec{.width = 280})
        .background(ZStack({
            ShapeView(ViewShape::roundedRectangle(16), ink).offset(4, 4),
            ShapeView(ViewShape::roundedRectangle(16), cardColor).id("card.face"),
            StrokeView(ViewShape::roundedRectangle(16), ink, StrokeStyle{.width = 2}, true),
        }))
        .foregroundColor(text)
        .id("card")
        .frame(FlexFrameSpec{.maxWidth = unbounded, .maxHeight = unbounded})
        .background(Fill(page));
}

// Takes a point in layout units and scales it to a pixel, dropping any fraction: at scale 2, {5,
// 5} reads pixel (10, 10). The point must lie inside the image. Channels go from 0-255 to 0-1 to
// compare with Color.
Color pixelColor(const Image& image, Point p) {
    int x = static_cast<int>(p.x * image.scale()), y = static_cast<int>(p.y * image.scale());
    Pixel px = image.pixel(x, y);
    return {px.red / 255.0, px.green / 255.0, px.blue / 255.0, px.alpha / 255.0};
}

// The tolerance of 0.01 is about two and a half steps of 255, enough for rounding in drawing.
// Alpha is not compared.
void expectColor(const Color& actual, std::uint32_t hex, const std::string& what) {
    Color e = Color::rgb(hex);
    EXPECT_NEAR(actual.red, e.red, 0.01) << what;
    EXPECT_NEAR(actual.green, e.green, 0.01) << what;
    EXPECT_NEAR(actual.blue, e.blue, 0.01) << what;
}

}  // namespace

TEST(Rendering, SampleCardInLightAndDark) {
    const Size size{360, 340};
    const Time time{800000000};
    // The expected colours are written out again instead of read from the roles, so a role that
    // resolves to the wrong scheme fails.
    struct Case {
        ColorScheme scheme;
        const char* file;
        std::uint32_t page, card;
    };
    const Case cases[] = {
        {ColorScheme::light, "viewkit-sample-light.png", 0xF2F2EC, 0xFFFFFF},
        {ColorScheme::dark, "viewkit-sample-dark.png", 0x141418, 0x1F1F25},
    };
    for (const Case& c : cases) {
        Environment env = Environment().with(colorSchemeKey, c.scheme);
        Image image = render(sampleCard(), size, 2, time, env, &sharedResources());
        EXPECT_EQ(image.width(), 720);
        EXPECT_EQ(image.height(), 680);
        std::string error;
        // A failed write ends the whole test, so the dark case does not run after a light one that
        // could not be saved.
        ASSERT_TRUE(image.writePNG(testsupport::rendersFolder("ViewKitRenders") / c.file, &error)) << error;

        // render gives back only pixels, so the frames come from a second pass. layOut's default
        // time equals the one rendered above.
        ViewLayout layout = layOut(sampleCard(), size, env);
        Rect cardFrame = frameOf(layout, "card");
        EXPECT_EQ(cardFrame.width, 280);
        // Every text fits the card's inner width.
        for (const char* id : {"card.label", "card.clock", "card.body"}) {
            Rect r = frameOf(layout, id);
            EXPECT_GE(r.x, cardFrame.x + 20 - 1e-9) << id;
            EXPECT_LE(r.maxX(), cardFrame.maxX() - 20 + 1e-9) << id;
        }
        EXPECT_GT(frameOf(layout, "card.body").height, 30);  // wrapped onto more lines
        // The progress fill is 40% of the well less its inset.
        EXPECT_NEAR(frameOf(layout, "progress.fill").width, (240 - 6) * 0.4 + 6, 1e-9);

        expectColor(pixelColor(image, {5, 5}), c.page, "page");
        Rect face = frameOf(layout, "card.face");
        // Ten in from the top right corner is within the rounding of 16, past the outline of 2 and
        // still in the padding of 20, so only the face colour is there.
        expectColor(pixelColor(image, {face.maxX() - 10, face.y + 10}), c.card, "card face");
        Rect button = layout.find("card.start")->frame;
        // Four in from the left lies between the outline of 2 and the content, which starts at 12.
        expectColor(pixelColor(image, {button.x + 4, button.midY()}), 0xC9F25C, "button");
        // The symbol draws in the button's ink.
        Rect symbol = frameOf(layout, "card.symbol");
        bool inked = false;
        // Half a point is one pixel at scale 2, so the scan visits each pixel of the symbol's
        // middle row. One dark pixel is enough; the button's green is far above 0.3 in both
        // channels.
        for (double x = symbol.x; x < symbol.maxX(); x += 0.5) {
            Color px = pixelColor(image, {x, symbol.midY()});
            inked = inked || (px.red < 0.3 && px.green < 0.3);
        }
        EXPECT_TRUE(inked) << "symbol";
    }
}

TEST(Rendering, GroupOpacityDrawsOverlapsAsOneLayer) {
    // The squares cover x 5 to 25 and 15 to 35, so pixel 20 lies under both and pixel 12 under the
    // first alone.
    View v = ZStack({
        Fill(Color::white()),
        ZStack({ShapeView(ViewShape::rectangle(), Color::black()).frame(FrameSpec{20, 20}).offset(-5, 0),
                ShapeView(ViewShape::rectangle(), Color::black()).frame(FrameSpec{20, 20}).offset(5, 0)})
            .opacity(0.5),
    });
    Image image = render(v, {40, 40}, 1, Time{}, {}, &sharedResources());
    // Overlap and single cover look the same: the layer is faded as a whole.
    EXPECT_EQ(image.pixel(20, 20), image.pixel(12, 20));
    // Half black over white is about 128. Fading each square by itself would leave about 64 where
    // they overlap.
    EXPECT_NEAR(image.pixel(20, 20).red, 128, 2);
}

TEST(Rendering, ScaleAndRotationChangeDrawingButNotLayout) {
    // Scaling about the top leading corner grows the box right and down, so its drawn origin stays
    // at 0, 0.
    View v = box(20, 20).scaleEffect(2, UnitPoint::topLeading()).id("scaled");
    ViewLayout layout = layOut(ZStack(Alignment::topLeading(), {v, Spacer()}).frame(FrameSpec{100, 100}), {100, 100});
    auto node = layout.find("scaled");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->frame, (Rect{0, 0, 20, 20}));
    EXPECT_EQ(node->visualFrame, (Rect{0, 0, 40, 40}));
    EXPECT_EQ(node->scale, (Size{2, 2}));

    // A quarter turn about the centre swaps the drawn width and height and keeps the middle at 50.
    // The tolerance covers rounding in the rotation.
    View turned = box(20, 10).rotationEffect(90).id("turned");
    ViewLayout t = layOut(turned, {100, 100});
    Rect vf = t.find("turned")->visualFrame;
    EXPECT_NEAR(vf.width, 10, 1e-9);
    EXPECT_NEAR(vf.height, 20, 1e-9);
    EXPECT_NEAR(vf.midX(), 50, 1e-9);
}

TEST(Rendering, ClipMaskAndHiddenKeepDrawingInside) {
    // The circle has radius 20, and pixel (1, 1) is about 26 from its centre, so the white behind
    // shows there.
    View clipped = Fill(Color::black()).frame(FrameSpec{40, 40}).clipShape(ViewShape::circle());
    Image a = render(ZStack({Fill(Color::white()), clipped}), {40, 40}, 1, Time{}, {}, &sharedResources());
    EXPECT_EQ(a.pixel(20, 20).red, 0);
    EXPECT_EQ(a.pixel(1, 1).red, 255);  // corner outside the circle

    // The mask covers only the leading 20 of 40. It decides where the fill shows and adds no
    // colour: pixel 10 stays black although the mask is white.
    View masked = Fill(Color::black())
                      .frame(FrameSpec{40, 40})
                      .mask(ShapeView(ViewShape::rectangle(), Color::white()).frame(FrameSpec{20, 40}),
                            Alignment::leading());
    Image b = render(ZStack({Fill(Color::white()), masked}), {40, 40}, 1, Time{}, {}, &sharedResources());
    EXPECT_EQ(b.pixel(10, 20).red, 0);
    EXPECT_EQ(b.pixel(30, 20).red, 255);

    // The hidden fill lies on top of the white, so it would turn the pixel black if it still drew.
    Image c = render(ZStack({Fill(Color::white()), Fill(Color::black()).hidden()}), {10, 10}, 1, Time{}, {},
                     &sharedResources());
    EXPECT_EQ(c.pixel(5, 5).red, 255);
}
