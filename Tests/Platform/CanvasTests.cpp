#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "Platform/Canvas.hpp"
#include "Platform/GaussianBlur.hpp"
#include "PlatformTesting.hpp"

using namespace plumi::platform;
using plumi::platform::testing::alphaAt;
using plumi::platform::testing::inkedPixels;

namespace {

const Color red{1, 0, 0, 1};

Image filled(int w, int h, const std::function<void(Canvas&)>& draw, double scale = 1) {
    Image image(w, h, scale);
    Canvas canvas(image);
    draw(canvas);
    return image;
}

}  // namespace

TEST(CanvasFill, PaintsInsideTheShapeOnly) {
    const Image image = filled(40, 40, [](Canvas& c) { c.fill(Path::rect({10, 10, 20, 20}), red); });
    EXPECT_EQ(image.pixel(15, 15), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(image.pixel(5, 5), (Pixel{}));
    EXPECT_EQ(image.pixel(30, 30), (Pixel{}));
    // Pixel read-back is premultiplied.
    const Image half = filled(4, 4, [](Canvas& c) { c.paint(Color{1, 0, 0, 0.5}); });
    EXPECT_EQ(half.pixel(1, 1), (Pixel{128, 0, 0, 128}));
    const auto bytes = half.premultipliedRGBA();
    ASSERT_EQ(bytes.size(), 4u * 4u * 4u);
    EXPECT_EQ(bytes[0], 128);
    EXPECT_EQ(bytes[3], 128);
}

TEST(CanvasFill, EvenOddLeavesAHoleWhereNonZeroDoesNot) {
    Path ring;
    ring.addRect({0, 0, 40, 40});
    ring.addRect({10, 10, 20, 20});  // same direction: winding 2 inside
    const Image evenOdd = filled(40, 40, [&](Canvas& c) { c.fill(ring, red, FillRule::evenOdd); });
    const Image nonZero = filled(40, 40, [&](Canvas& c) { c.fill(ring, red, FillRule::nonZero); });
    EXPECT_EQ(alphaAt(evenOdd, 20, 20), 0);
    EXPECT_EQ(alphaAt(evenOdd, 5, 5), 255);
    EXPECT_EQ(alphaAt(nonZero, 20, 20), 255);
}

TEST(CanvasFill, ImageScaleMapsPointsToPixels) {
    const Image image = filled(
        40, 40,
        [](Canvas& c) {
            c.fill(Path::rect({0, 0, 10, 10}), red);
        },
        2);
    EXPECT_EQ(alphaAt(image, 19, 19), 255);
    EXPECT_EQ(alphaAt(image, 20, 20), 0);
    EXPECT_EQ(Image::ofPoints({10.2, 3}, 2).width(), 21);
    EXPECT_EQ(Image::ofPoints({10.2, 3}, 2).height(), 6);
}

TEST(CanvasFill, BadSizesAreRefused) {
    EXPECT_THROW(Image(-1, 4), std::invalid_argument);
    EXPECT_THROW(Image(4, Image::maxSide + 1), std::invalid_argument);
    EXPECT_THROW(Image(4, 4, 0), std::invalid_argument);
    EXPECT_THROW(Image::ofPoints({NAN, 4}, 1), std::invalid_argument);
    EXPECT_THROW(Image::ofPoints({1e300, 4}, 1), std::invalid_argument);
    EXPECT_NO_THROW(Image(0, 0));
}

TEST(CanvasStroke, InsideStrokesStayWithinTheEdge) {
    const Rect box{10, 10, 40, 40};
    const StrokeStyle four{.width = 4};
    const Image centred = filled(60, 60, [&](Canvas& c) { c.stroke(Path::rect(box), red, four); });
    const Image inside = filled(60, 60, [&](Canvas& c) { c.strokeInside(Path::rect(box), red, four); });
    const Image border = filled(60, 60, [&](Canvas& c) { c.strokeBorder(Shape::rectangle(), box, red, four); });
    // Centred: 2 px out, 2 px in. Inside: 4 px in, nothing out.
    EXPECT_EQ(alphaAt(centred, 8, 30), 255);
    EXPECT_EQ(alphaAt(centred, 12, 30), 0);
    for (const Image* image : {&inside, &border}) {
        EXPECT_EQ(alphaAt(*image, 9, 30), 0);
        EXPECT_EQ(alphaAt(*image, 10, 30), 255);
        EXPECT_EQ(alphaAt(*image, 13, 30), 255);
        EXPECT_EQ(alphaAt(*image, 14, 30), 0);
    }
    // A rounded border keeps the rounded outline's outer edge: the corner
    // pixel of the box stays empty.
    const Image rounded = filled(
        60, 60, [&](Canvas& c) { c.strokeBorder(Shape::roundedRectangle(12, CornerStyle::circular), box, red, four); });
    EXPECT_EQ(alphaAt(rounded, 10, 10), 0);
    EXPECT_EQ(alphaAt(rounded, 30, 11), 255);
}

TEST(CanvasStroke, CapsJoinsAndDashes) {
    Path line;
    line.moveTo({10, 10});
    line.lineTo({50, 10});
    struct Case {
        LineCap cap;
        int alphaPastEnd;  // at x = 52, inside a cap that reaches 3 px
    };
    for (const Case& c : {Case{LineCap::butt, 0}, Case{LineCap::square, 255}}) {
        const Image image = filled(60, 20, [&](Canvas& cv) { cv.stroke(line, red, {.width = 6, .cap = c.cap}); });
        EXPECT_EQ(alphaAt(image, 52, 10), c.alphaPastEnd) << static_cast<int>(c.cap);
    }
    // Dashes are absolute lengths: 4 on, 4 off, whatever the width.
    const Image dashed = filled(60, 20, [&](Canvas& c) { c.stroke(line, red, {.width = 6, .dashes = {4, 4}}); });
    EXPECT_EQ(alphaAt(dashed, 11, 10), 255);
    EXPECT_EQ(alphaAt(dashed, 16, 10), 0);
    EXPECT_EQ(alphaAt(dashed, 19, 10), 255);
    // A dash list of only zeros (or with a negative) draws a solid line.
    const Image solid = filled(60, 20, [&](Canvas& c) { c.stroke(line, red, {.width = 6, .dashes = {0, 0}}); });
    EXPECT_EQ(alphaAt(solid, 16, 10), 255);
    // Miter joins reach the corner point of a right angle; bevel joins don't.
    Path corner;
    corner.moveTo({10, 40});
    corner.lineTo({10, 10});
    corner.lineTo({40, 10});
    const Image miter = filled(60, 60, [&](Canvas& c) { c.stroke(corner, red, {.width = 10}); });
    const Image bevel = filled(60, 60,
                               [&](Canvas& c) { c.stroke(corner, red, {.width = 10, .join = LineJoin::bevel}); });
    EXPECT_EQ(alphaAt(miter, 6, 6), 255);
    EXPECT_EQ(alphaAt(bevel, 6, 6), 0);
}

TEST(CanvasShapes, ContinuousCornersDifferFromCircularOnes) {
    const Rect box{0, 0, 200, 200};
    const double r = 60;
    const Image circular = filled(200, 200,
                                  [&](Canvas& c) { c.fill(Path::roundedRect(box, r, CornerStyle::circular), red); });
    const Image continuous = filled(
        200, 200, [&](Canvas& c) { c.fill(Path::roundedRect(box, r, CornerStyle::continuous), red); });
    // The continuous corner leaves the straight edge earlier and eases into
    // it: along the top row, from where the circle meets the edge (60 from
    // the corner) on, it is still short of full coverage.
    for (int x = 60; x <= 84; x += 4) {
        EXPECT_EQ(alphaAt(circular, x, 0), 255) << x;
        EXPECT_LT(alphaAt(continuous, x, 0), 245) << x;
    }
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (std::abs(alphaAt(continuous, x, y) - alphaAt(circular, x, y)) > 64) ++differing;
    EXPECT_GT(differing, 40);
    // Both stay inside the box, are symmetric and reach the middle of each side.
    for (const Image* image : {&circular, &continuous}) {
        EXPECT_EQ(alphaAt(*image, 100, 0), 255);
        EXPECT_EQ(alphaAt(*image, 0, 100), 255);
        EXPECT_EQ(alphaAt(*image, 199, 100), 255);
        EXPECT_EQ(alphaAt(*image, 100, 199), 255);
        EXPECT_EQ(alphaAt(*image, 1, 1), 0);
        EXPECT_EQ(alphaAt(*image, 30, 12), alphaAt(*image, 169, 187));
    }
    EXPECT_EQ(Path::roundedRect(box, r).controlBounds(), box);
}

TEST(CanvasShapes, CapsulesAndTooLargeRadiiAreRoundEnded) {
    // Radius capped at half the short side; continuous smoothing gives way so
    // a capsule's ends are half circles.
    const Rect box{0, 0, 100, 40};
    const Image capsule = filled(100, 40, [&](Canvas& c) { c.fill(Path::capsule(box, CornerStyle::continuous), red); });
    const Image circle = filled(100, 40, [&](Canvas& c) { c.fill(Path::ellipse({0, 0, 40, 40}), red); });
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 20; x += 3) EXPECT_NEAR(alphaAt(capsule, x, y), alphaAt(circle, x, y), 8) << x << "," << y;
    EXPECT_EQ(Path::roundedRect(box, 500, CornerStyle::continuous), Path::capsule(box, CornerStyle::continuous));
    // No radius is a plain rectangle; NaN too.
    EXPECT_EQ(Path::roundedRect(box, 0), Path::rect(box));
    EXPECT_EQ(Path::roundedRect(box, NAN), Path::rect(box));
}

TEST(CanvasShapes, ArcsRunClockwiseOnScreenTowardsGrowingAngles) {
    const double pi = std::numbers::pi;
    Path quarter;
    quarter.addArc({50, 50}, 20, 0, pi / 2, true);
    ASSERT_TRUE(quarter.currentPoint());
    EXPECT_NEAR(quarter.currentPoint()->x, 50, 1e-9);
    EXPECT_NEAR(quarter.currentPoint()->y, 70, 1e-9);  // below the centre
    // The short way round clockwise from 0 to -90 degrees is three quarters.
    Path longWay;
    longWay.addArc({50, 50}, 20, 0, -pi / 2, true);
    EXPECT_EQ(longWay.elements().size(), 4u);  // move + three quarter curves
    Path shortWay;
    shortWay.addArc({50, 50}, 20, 0, -pi / 2, false);
    EXPECT_EQ(shortWay.elements().size(), 2u);
    // An arc after an open subpath is joined to it by a line.
    Path joined;
    joined.moveTo({0, 0});
    joined.addArc({50, 50}, 20, 0, pi, true);
    EXPECT_EQ(joined.elements()[1].verb, PathVerb::line);
    // A full turn draws a circle whose pixels match an ellipse's.
    Path circle;
    circle.addArc({30, 30}, 20, 0.3, 0.3 + 2 * pi, true);
    const Image a = filled(60, 60, [&](Canvas& c) { c.fill(circle, red); });
    const Image b = filled(60, 60, [&](Canvas& c) { c.fill(Path::ellipse({10, 10, 40, 40}), red); });
    for (int y = 0; y < 60; y += 2)
        for (int x = 0; x < 60; x += 2) EXPECT_NEAR(alphaAt(a, x, y), alphaAt(b, x, y), 8);
}

TEST(CanvasShapes, QuadraticCurvesAndTransformedPaths) {
    // A quadratic hump peaks halfway to its control point.
    Path hump;
    hump.moveTo({0, 40});
    hump.quadTo({20, 0}, {40, 40});
    hump.close();
    const Image image = filled(40, 40, [&](Canvas& c) { c.fill(hump, red); });
    EXPECT_EQ(alphaAt(image, 20, 22), 255);
    EXPECT_EQ(alphaAt(image, 20, 18), 0);
    const Path moved =
        Path::rect({0, 0, 10, 10}).transformed(Transform::translation(5, 5).then(Transform::scaling(2, 2)));
    EXPECT_EQ(moved.controlBounds(), (Rect{10, 10, 20, 20}));
}

TEST(CanvasTransform, StateStackAndDegenerateTransforms) {
    Image image(40, 40);
    Canvas canvas(image);
    canvas.save();
    canvas.translate(10, 0);
    canvas.rotate(std::numbers::pi / 2);
    const Point p = canvas.transform().apply({5, 0});
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 5, 1e-9);
    canvas.restore();
    EXPECT_EQ(canvas.transform(), Transform::identity());
    canvas.restore();  // more restores than saves: nothing happens

    // A zero scale hides everything until restored; NaN likewise.
    {
        auto state = canvas.saved();
        canvas.scale(0, 0);
        EXPECT_TRUE(canvas.drawsNothing());
        canvas.translate(1, 1);
        canvas.fill(Path::rect({0, 0, 40, 40}), red);
    }
    {
        auto state = canvas.saved();
        canvas.translate(NAN, 0);
        canvas.fill(Path::rect({0, 0, 40, 40}), red);
    }
    EXPECT_EQ(inkedPixels(image), 0);
    Path broken;
    broken.moveTo({0, 0});
    broken.lineTo({NAN, 20});
    broken.lineTo({20, 20});
    canvas.fill(broken, red);
    EXPECT_EQ(inkedPixels(image), 0);
    // And the canvas still draws afterwards.
    canvas.fill(Path::rect({0, 0, 4, 4}), red);
    EXPECT_EQ(alphaAt(image, 1, 1), 255);
    EXPECT_EQ(cairo_status(canvas.cairo()), CAIRO_STATUS_SUCCESS);
}

TEST(CanvasClip, ClipsWithAntialiasedEdges) {
    const Image image = filled(60, 60, [](Canvas& c) {
        c.clip(Path::ellipse({10, 10, 40, 40}));
        c.paint(red);
    });
    EXPECT_EQ(alphaAt(image, 30, 30), 255);
    EXPECT_EQ(alphaAt(image, 5, 30), 0);
    EXPECT_EQ(alphaAt(image, 14, 14), 0);  // outside the circle, inside its box
    // Along the circle's edge some pixels are only partly covered.
    int partial = 0;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y)
            if (int a = alphaAt(image, x, y); a > 0 && a < 255) ++partial;
    EXPECT_GT(partial, 40);
    // Even-odd clipping leaves the hole out.
    Path ring;
    ring.addRect({0, 0, 60, 60});
    ring.addRect({20, 20, 20, 20});
    const Image holed = filled(60, 60, [&](Canvas& c) {
        c.clip(ring, FillRule::evenOdd);
        c.paint(red);
    });
    EXPECT_EQ(alphaAt(holed, 30, 30), 0);
    EXPECT_EQ(alphaAt(holed, 10, 10), 255);
}

TEST(CanvasCompositing, LayersApplyOpacityToTheGroup) {
    const auto squares = [](Canvas& c, double each) {
        c.fill(Path::rect({0, 0, 30, 30}), red.withOpacity(each));
        c.fill(Path::rect({10, 10, 30, 30}), red.withOpacity(each));
    };
    const Image grouped = filled(40, 40, [&](Canvas& c) { c.layer(0.5, [&](Canvas& inner) { squares(inner, 1); }); });
    const Image separate = filled(40, 40, [&](Canvas& c) { squares(c, 0.5); });
    EXPECT_EQ(alphaAt(grouped, 5, 5), 128);
    EXPECT_EQ(alphaAt(grouped, 20, 20), 128);  // the overlap doesn't show through
    EXPECT_GT(alphaAt(separate, 20, 20), 180);
}

TEST(CanvasCompositing, MasksKeepWhereTheMaskIsOpaque) {
    const Image image = filled(40, 40, [](Canvas& c) {
        c.masked([](Canvas& content) { content.paint(red); },
                 [](Canvas& mask) {
                     mask.fill(Path::rect({0, 0, 20, 40}), Color{0, 0, 1, 1});
                     mask.fill(Path::rect({20, 0, 10, 40}), Color{0, 1, 0, 0.5});
                 });
    });
    EXPECT_EQ(image.pixel(10, 10), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(alphaAt(image, 25, 10), 128);
    EXPECT_EQ(alphaAt(image, 35, 10), 0);
}

TEST(CanvasCompositing, ClearBlendPunchesHoles) {
    const Image image = filled(40, 40, [](Canvas& c) {
        c.paint(red);
        c.setBlendMode(BlendMode::clear);
        c.fill(Path::ellipse({10, 10, 20, 20}), red);
        c.setBlendMode(BlendMode::normal);
        c.fill(Path::rect({0, 0, 4, 4}), Color{0, 0, 1, 1});
    });
    EXPECT_EQ(alphaAt(image, 20, 20), 0);
    EXPECT_EQ(image.pixel(38, 38), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(image.pixel(1, 1), (Pixel{0, 0, 255, 255}));
}

TEST(CanvasShadow, FallsOffWithDistanceAndFollowsTheOffset) {
    // A 40 pt square at (30, 30) with a black shadow of radius 10, offset 0.
    const Shadow shadow{Color::black(), 10, {0, 0}};
    const Image image = filled(100, 100, [&](Canvas& c) {
        c.shadowed(shadow, [](Canvas& content) { content.fill(Path::rect({30, 30, 40, 40}), Color::white()); });
    });
    EXPECT_EQ(image.pixel(50, 50), (Pixel{255, 255, 255, 255}));  // the content stays on top
    // Left of the square on its middle row: about half at the edge, fading out.
    int previous = 256;
    for (int x = 29; x >= 10; --x) {
        const int a = alphaAt(image, x, 50);
        EXPECT_LE(a, previous) << x;
        previous = a;
    }
    EXPECT_NEAR(alphaAt(image, 29, 50), 128, 20);
    EXPECT_GT(alphaAt(image, 25, 50), 20);  // one deviation (5) out: about 16 %
    EXPECT_LT(alphaAt(image, 25, 50), 60);
    EXPECT_LE(alphaAt(image, 14, 50), 1);  // beyond three deviations
    // Shadow pixels are black: colour channels stay 0.
    EXPECT_EQ(image.pixel(25, 50).red, 0);

    // An offset moves the shadow and not the content.
    const Image moved = filled(100, 100, [&](Canvas& c) {
        c.shadowed({Color::black(), 2, {0, 12}}, [](Canvas& content) {
            content.fill(Path::rect({30, 30, 40, 20}), Color::white());
        });
    });
    EXPECT_EQ(alphaAt(moved, 50, 58), 255);
    EXPECT_EQ(moved.pixel(50, 58).red, 0);
    EXPECT_EQ(alphaAt(moved, 50, 28), 0);
    EXPECT_EQ(moved.pixel(50, 40).red, 255);
}

TEST(CanvasShadow, OddRadiiStillDrawTheContent) {
    // Radius 0 is a sharp copy; a NaN radius counts as 0; a radius too wide
    // to render leaves the shadow out but keeps the content.
    struct Case {
        double radius;
        int shadowAlphaBelow;  // at (20, 33), just under the square, offset 4 down
    };
    for (const Case& c : {Case{0, 255}, Case{NAN, 255}, Case{1e300, 0}, Case{INFINITY, 0}}) {
        const Image image = filled(40, 40, [&](Canvas& cv) {
            cv.shadowed({Color::black(), c.radius, {0, 4}}, [](Canvas& content) {
                content.fill(Path::rect({10, 10, 20, 20}), red);
            });
        });
        EXPECT_EQ(image.pixel(20, 20), (Pixel{255, 0, 0, 255})) << c.radius;
        EXPECT_EQ(alphaAt(image, 20, 32), c.shadowAlphaBelow) << c.radius;
    }
}

TEST(CanvasShadow, ScalesWithTheTransform) {
    // Drawn at scale 2 the shadow covers twice the pixels.
    const auto fadeWidth = [](double scale) {
        const int side = static_cast<int>(100 * scale);
        const Image image = filled(
            side, side,
            [&](Canvas& c) {
                c.shadowed({Color::black(), 8, {}}, [](Canvas& content) {
                    content.fill(Path::rect({40, 40, 20, 20}), Color::white());
                });
            },
            scale);
        int count = 0;
        for (int x = 0; x < side / 2; ++x)
            if (alphaAt(image, x, side / 2) > 2 && image.pixel(x, side / 2).red == 0) ++count;
        return count;
    };
    const int one = fadeWidth(1);
    const int two = fadeWidth(2);
    EXPECT_NEAR(two, 2 * one, 2);
}

TEST(GaussianBlur, KeepsTheSumAndSpreadsSymmetrically) {
    std::vector<float> plane(41 * 41, 0.0f);
    plane[20 * 41 + 20] = 1.0f;
    gaussianBlur(plane, 41, 41, 3);
    double sum = 0;
    for (float v : plane) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-4);
    EXPECT_FLOAT_EQ(plane[20 * 41 + 17], plane[20 * 41 + 23]);
    EXPECT_FLOAT_EQ(plane[17 * 41 + 20], plane[20 * 41 + 17]);
    EXPECT_GT(plane[20 * 41 + 20], plane[20 * 41 + 21]);
    // A tiny or invalid sigma changes nothing.
    std::vector<float> same{0, 1, 0};
    gaussianBlur(same, 3, 1, 0.05);
    gaussianBlur(same, 3, 1, NAN);
    EXPECT_EQ(same, (std::vector<float>{0, 1, 0}));
}

TEST(GaussianBlur, TheFastBlurMatchesTheExactOne) {
    const int w = 300;
    const int h = 260;
    std::vector<float> square(static_cast<std::size_t>(w * h), 0.0f);
    for (int y = 100; y < 160; ++y)
        for (int x = 110; x < 190; ++x) square[static_cast<std::size_t>(y * w + x)] = 1.0f;
    for (double sigma : {0.05, 2.0, 7.5, 11.0, 25.0}) {
        std::vector<float> exact = square;
        std::vector<float> fast = square;
        gaussianBlur(exact, w, h, sigma);
        softBlur(fast, w, h, sigma);
        float worst = 0;
        for (std::size_t i = 0; i < exact.size(); ++i) worst = std::max(worst, std::fabs(exact[i] - fast[i]));
        EXPECT_LT(worst * 255, 1.5) << sigma;
    }
    std::vector<float> empty(100, 0.0f);
    softBlur(empty, 10, 10, 30);
    EXPECT_EQ(empty, std::vector<float>(100, 0.0f));
}

TEST(CanvasGradients, LinearAndRadialRunBetweenTheirStops) {
    const std::vector<GradientStop> blackToWhite{{Color::black(), 0}, {Color::white(), 1}};
    const Image linear = filled(100, 10, [&](Canvas& c) { c.paint(LinearGradient{blackToWhite, {0, 0}, {100, 0}}); });
    EXPECT_LT(linear.pixel(1, 5).red, 5);
    EXPECT_GT(linear.pixel(98, 5).red, 250);
    EXPECT_NEAR(linear.pixel(50, 5).red, 128, 3);
    EXPECT_EQ(linear.pixel(50, 5).alpha, 255);
    const Image radial = filled(100, 100, [&](Canvas& c) { c.paint(RadialGradient{blackToWhite, {50, 50}, 0, 50}); });
    EXPECT_LT(radial.pixel(50, 50).red, 5);
    EXPECT_NEAR(radial.pixel(75, 50).red, 128, 4);
    EXPECT_EQ(radial.pixel(0, 0).red, 255);  // beyond the end: held flat
}

TEST(ColorMixing, MixesInOKLab) {
    // Halfway from black to white in OKLab is L = 0.5: sRGB 99, darker than
    // the sRGB midpoint 128.
    const Color grey = Color::black().mixed(Color::white(), 0.5);
    EXPECT_NEAR(grey.red * 255, 99, 0.6);
    EXPECT_NEAR(grey.green, grey.red, 1e-6);
    EXPECT_NEAR(grey.blue, grey.red, 1e-6);
    // The ends are the colours themselves (to rounding).
    const Color soda = Color::rgb(0x7FD8EA);
    const Color mixed0 = soda.mixed(Color::white(), 0);
    EXPECT_NEAR(mixed0.red, soda.red, 1e-6);
    EXPECT_NEAR(mixed0.blue, soda.blue, 1e-6);
    const Color mixed1 = soda.mixed(Color::black(), 1);
    EXPECT_NEAR(mixed1.green, 0, 1e-6);
    // Lightness moves evenly in OKLab.
    const OKLab a = toOKLab(soda);
    const OKLab m = toOKLab(soda.mixed(Color::white(), 0.3));
    EXPECT_NEAR(m.L, a.L + (1 - a.L) * 0.3, 1e-4);
    EXPECT_NEAR(toOKLab(Color::white()).L, 1, 1e-4);
    // A clear end takes the other colour's hue: no grey or black fringe.
    const Color fading = Color::clear().mixed(red, 0.5);
    EXPECT_NEAR(fading.alpha, 0.5, 1e-9);
    EXPECT_NEAR(fading.red, 1, 1e-4);
    EXPECT_NEAR(fading.green, 0, 1e-4);
    // Fractions outside 0...1 are held at the ends.
    EXPECT_EQ(soda.mixed(Color::white(), -3), soda.mixed(Color::white(), 0));
    EXPECT_EQ(soda.mixed(Color::white(), NAN), soda.mixed(Color::white(), 0));
}

TEST(ImagePNG, RoundTripsThroughAFile) {
    plumi::platform::testing::TemporaryFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const Image image = filled(32, 20, [](Canvas& c) {
        c.fill(Path::ellipse({2, 2, 20, 16}), Color{0.2, 0.6, 0.9, 0.7});
        c.fill(Path::rect({20, 0, 12, 20}), red);
    });
    const auto file = folder.path() / "picture.png";
    std::string error;
    ASSERT_TRUE(image.writePNG(file, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "picture.png.tmp"));
    const auto back = Image::readPNG(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 32);
    EXPECT_EQ(back->height(), 20);
    EXPECT_EQ(back->premultipliedRGBA(), image.premultipliedRGBA());

    // Failures are reported, not hidden.
    EXPECT_FALSE(image.writePNG(folder.path() / "missing" / "x.png", &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_FALSE(Image::readPNG(folder.path() / "nothing.png"));
    std::ofstream(folder.path() / "bad.png") << "not a png";
    EXPECT_FALSE(Image::readPNG(folder.path() / "bad.png"));
}

TEST(ImagePNG, DrawsImagesStretchedIntoARect) {
    Image source(2, 2);
    {
        Canvas c(source);
        c.paint(red);
    }
    const Image image = filled(40, 40, [&](Canvas& c) { c.drawImage(source, {10, 10, 20, 20}, 0.5); });
    EXPECT_EQ(alphaAt(image, 20, 20), 128);
    EXPECT_EQ(alphaAt(image, 10, 10), 128);
    EXPECT_EQ(alphaAt(image, 9, 20), 0);
    EXPECT_EQ(alphaAt(image, 30, 20), 0);
}

TEST(CanvasTiles, ATiledCellMatchesDrawingEveryCopy) {
    // A dot grid drawn dot by dot, and the same from one cell repeated.
    const auto dots = [](Canvas& c, double spacing, double width, double height) {
        Path path;
        for (double y = spacing / 2; y < height; y += spacing)
            for (double x = spacing / 2; x < width; x += spacing) path.addEllipse({x - 1.2, y - 1.2, 2.4, 2.4});
        c.fill(path, red);
    };
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        Image cell(static_cast<int>(28 * scale), static_cast<int>(28 * scale), scale);
        {
            Canvas c(cell);
            dots(c, 28, 28, 28);
        }
        const auto w = static_cast<int>(140 * scale), h = static_cast<int>(84 * scale);
        const Image straight = filled(
            w, h,
            [&](Canvas& c) {
                c.translate(28, 0);
                dots(c, 28, 112, 84);
            },
            scale);
        const Image tiled = filled(
            w, h,
            [&](Canvas& c) {
                c.translate(28, 0);
                c.fillTiled(cell, {0, 0, 112, 84});
            },
            scale);
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) differing += straight.pixel(x, y) != tiled.pixel(x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inkedPixels(tiled), 0);
        // Nothing left of the area, which starts at the shifted origin.
        EXPECT_EQ(tiled.pixel(static_cast<int>(14 * scale), static_cast<int>(14 * scale)), Pixel{});
    }
}
