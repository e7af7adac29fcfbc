/*
 * Guards the stored vector shapes against accidental edits. Each shape is fetched, parsed, and
 * compared with tables of expected boxes, and its subpaths must be closed or open depending on
 * whether it is filled or stroked. Body outlines get stricter rules of their own on start point,
 * direction and footing, and the sharing of outlines between flavours is counted. The remaining
 * tests cover concurrent access to one shape and a few fixed placements and colours. Adding a
 * shape therefore means adding its row here as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "PlumiCore/Mascot/EnumCases.hpp"
#include "Tamboro/Plumi/PlumiPaths.hpp"

namespace plumi {
namespace {

using platform::Path;
using platform::PathVerb;
using platform::Point;
using SoftPlumi::ArtPath;
using SoftPlumi::artPath;

// Holds edges, not an origin and a size, in the order the tables below use: both x values first,
// then both y values.
struct Box {
    double minX, maxX, minY, maxY;
};

// The box the outline itself covers (curves sampled, not their controls).
Box extent(const Path& path) {
    // Starting from reversed infinities lets the first point set all four edges. A path without
    // elements keeps these values and so fails a comparison with a finite box.
    Box b{INFINITY, -INFINITY, INFINITY, -INFINITY};
    auto add = [&](Point p) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    };
    // A segment stores only its controls and end, so the point where it begins is carried along in
    // current. start remembers the last move for the close case.
    Point current, start;
    for (const auto& e : path.elements()) {
        switch (e.verb) {
            case PathVerb::move:
                current = start = e.points[0];
                add(current);
                break;
            case PathVerb::line:
                current = e.points[0];
                add(current);
                break;
            case PathVerb::quad:
                // Counting from 1 is enough because the segment's beginning has already been
                // added, and i = 64 gives t = 1, the exact end. current may change only after the
                // loop, since all 64 samples are measured from the same beginning.
                for (int i = 1; i <= 64; ++i) {
                    const double t = i / 64.0, u = 1 - t;
                    add(u * u * current + 2 * u * t * e.points[0] + t * t * e.points[1]);
                }
                current = e.points[1];
                break;
            case PathVerb::cubic:
                // Control points can lie well outside a curve: with points (0, 0), (0, 60), (60,
                // 60) and (60, 0) the controls reach y = 60, but the curve turns back at y = 45,
                // which is the sample at i = 32.
                for (int i = 1; i <= 64; ++i) {
                    const double t = i / 64.0, u = 1 - t;
                    add(u * u * u * current + 3 * u * u * t * e.points[0] + 3 * u * t * t * e.points[1] +
                        t * t * t * e.points[2]);
                }
                current = e.points[2];
                break;
            // Closing returns to the last move. That point is already in the box and the closing
            // line is straight, so there is nothing to add.
            case PathVerb::close: current = start; break;
        }
    }
    return b;
}

// A move while the previous subpath is still open fails at once, and a last one left open fails at
// the end. So M L Z M L is rejected, while a path without any move passes.
bool closesEverySubpath(const Path& path) {
    bool open = false;
    for (const auto& e : path.elements()) {
        if (e.verb == PathVerb::move) {
            if (open) return false;
            open = true;
        } else if (e.verb == PathVerb::close) {
            open = false;
        }
    }
    return !open;
}

// One close anywhere is enough, so a stroked shape made of several parts must leave all of them
// open.
bool hasClose(const Path& path) {
    return std::any_of(path.elements().begin(), path.elements().end(),
                       [](const auto& e) { return e.verb == PathVerb::close; });
}

// Decides which rule on closing applies: a filled shape has each subpath closed, a stroked one has
// none closed.
enum class Role { filled, stroked };

// One expected row for a shape that is not a body outline. The box is in the shape's own
// coordinates, which is why small items have negative values around their origin while face parts
// sit near x = 135.
struct StaticCase {
    ArtPath id;
    Role role;
    Box box;
};

// Each shape's frame and box (x range by y range), as the drawers expect them.
const StaticCase staticCases[] = {
    {ArtPath::swoosh, Role::filled, {29, 243, 176, 237}},
    {ArtPath::glint, Role::stroked, {77, 107, 109, 128}},
    {ArtPath::bean, Role::filled, {-3, 23, -9, 9}},
    {ArtPath::beanShade, Role::filled, {-3, 23, -1, 9.4}},
    {ArtPath::pandanCrease, Role::stroked, {112, 122, 81, 119}},
    {ArtPath::cocoaSwirl, Role::stroked, {111, 153, 107, 127}},
    {ArtPath::thaiTeaRibbon, Role::filled, {33, 239, 175, 219}},
    {ArtPath::mitarashiGlaze, Role::filled, {40, 230, 82, 142}},
    {ArtPath::mitarashiShine, Role::stroked, {84, 128, 93, 110}},
    {ArtPath::kuriNut, Role::filled, {146, 187, 94, 133}},
    {ArtPath::kuriBase, Role::stroked, {149, 186, 122, 131}},
    {ArtPath::imoSkin, Role::filled, {29, 243, 194, 240}},
    {ArtPath::imoEdge, Role::stroked, {34, 240, 191, 209}},
    {ArtPath::sesameSeed, Role::filled, {-1.5, 1.5, -3.4, 3}},
    {ArtPath::nori, Role::filled, {20, 252, 186, 250}},
    {ArtPath::noriSheen, Role::stroked, {58, 214, 204, 209}},
    {ArtPath::hanamiPink, Role::filled, {20, 250, 60, 140}},
    {ArtPath::hanamiGreen, Role::filled, {20, 250, 186, 250}},
    {ArtPath::sakuraLeaf, Role::filled, {26, 160, 157, 242}},
    {ArtPath::sakuraRib, Role::stroked, {44, 152, 168, 230}},
    {ArtPath::sakuraVeins, Role::stroked, {64, 140, 178, 236}},
    {ArtPath::sleepyEyes, Role::stroked, {94, 172, 153, 156.5}},
    {ArtPath::sleepyLashes, Role::stroked, {91, 175, 150, 153}},
    {ArtPath::smilingEyes, Role::stroked, {94, 172, 147.5, 155}},
    {ArtPath::almondEyes, Role::filled, {96, 170, 148.5, 156}},
    {ArtPath::blinkEyes, Role::stroked, {95, 171, 154, 154}},
    {ArtPath::curiousBrows, Role::stroked, {96, 171, 131.5, 138}},
    {ArtPath::focusedBrows, Role::stroked, {95, 171, 140, 143}},
    {ArtPath::winkEye, Role::stroked, {154, 172, 153, 156.5}},
    {ArtPath::droopyBowl, Role::filled, {-6.5, 6.5, 0, 7.5}},
    {ArtPath::droopyLid, Role::stroked, {-8, 8, 0, 0}},
    {ArtPath::smileMouth, Role::stroked, {125, 141, 170, 175}},
    {ArtPath::catMouth, Role::stroked, {121, 145, 171, 176}},
    {ArtPath::flatMouth, Role::stroked, {127, 139, 172, 172}},
    {ArtPath::wavyMouth, Role::stroked, {123, 143, 169.5, 174.5}},
    {ArtPath::happyMouth, Role::filled, {123, 143, 169, 181}},
    {ArtPath::happyTongue, Role::stroked, {127, 139, 176, 178}},
    {ArtPath::keyboard, Role::filled, {78, 192, 206, 237}},
    {ArtPath::keyboardFront, Role::filled, {78, 192, 230, 237}},
    {ArtPath::headsetArm, Role::stroked, {-82, -31, 9, 29}},
    {ArtPath::arrow, Role::filled, {0, 12.6, 0, 20.2}},
    {ArtPath::beanieTop, Role::filled, {-32, 33, -28, 6}},
    {ArtPath::beanieRibs, Role::stroked, {-20, 19, -24, -1}},
    {ArtPath::strawCrown, Role::filled, {-27, 29, -26, 1}},
    {ArtPath::strawBand, Role::stroked, {-26, 28, -2, 2}},
    {ArtPath::crown, Role::filled, {-29, 29, -25, 8}},
    {ArtPath::crownBase, Role::stroked, {-22, 22, 7, 7}},
    {ArtPath::haloShine, Role::stroked, {-18, 18, -51.5, -49.5}},
    {ArtPath::bow, Role::filled, {-24, 24, -12, 11}},
    {ArtPath::sproutStem, Role::stroked, {0, 3, -19, 9}},
    {ArtPath::sproutLeafA, Role::filled, {-21, 1, -24, -4}},
    {ArtPath::sproutLeafB, Role::filled, {2, 26, -29, -9}},
    {ArtPath::beretTop, Role::filled, {-27, 27, -19, 6}},
    {ArtPath::beretBand, Role::stroked, {-21, 20, 5, 9}},
    {ArtPath::beretStem, Role::stroked, {2, 5, -24, -17}},
    {ArtPath::starClip, Role::filled, {-20, 20, -18, 19}},
    {ArtPath::starPin, Role::stroked, {-28, -15, 7, 15}},
    {ArtPath::partyHat, Role::filled, {-20, 20, -48, 5.5}},
    {ArtPath::partyHatStripes, Role::filled, {-19, 16, -44, -1}},
    {ArtPath::headphoneBand, Role::stroked, {-83, 83, -63, -14}},
    {ArtPath::glassesBridge, Role::stroked, {75, 191, 147, 151}},
    {ArtPath::scarfBand, Role::filled, {83, 184, 186, 210}},
    {ArtPath::scarfTail, Role::filled, {166, 184, 202, 226}},
    {ArtPath::sleepMask, Role::filled, {92, 174, 138.5, 167}},
    {ArtPath::sleepMaskStrap, Role::stroked, {53, 215, 150, 153}},
    {ArtPath::sleepMaskStitches, Role::stroked, {102, 164, 152, 159}},
    {ArtPath::bookCover, Role::filled, {-28, 28, -13.5, 22}},
    {ArtPath::bookPages, Role::filled, {-23, 23, -9, 15}},
    {ArtPath::bookLines, Role::stroked, {-17, 18, -2, 8}},
    {ArtPath::teaCup, Role::filled, {-21, 20, -13, 19}},
    {ArtPath::teaHandle, Role::stroked, {15, 31, -8, 11}},
    {ArtPath::heart, Role::filled, {-22.7, 22.7, -18, 19}},
    {ArtPath::heartShine, Role::stroked, {-17.6, -14, -11, -2}},
    {ArtPath::plantPot, Role::filled, {-16, 17, -1, 22}},
    {ArtPath::plantStem, Role::stroked, {0, 0, -26, -2}},
    {ArtPath::plantLeafA, Role::filled, {-20.5, 0, -32, -11}},
    {ArtPath::plantLeafB, Role::filled, {0, 23, -36, -17.6}},
    {ArtPath::craneBody, Role::filled, {-30, 31, -22, 23}},
    {ArtPath::craneLight, Role::filled, {-11, 9, -19, 23}},
    {ArtPath::craneHead, Role::filled, {17, 27, -22, 2}},
    {ArtPath::pencilTip, Role::filled, {-5, 6, 22, 33}},
    {ArtPath::pencilLead, Role::filled, {-1, 3, 29, 33}},
    {ArtPath::lanternHandle, Role::stroked, {-8, 8, -32, -16}},
    {ArtPath::lanternBands, Role::stroked, {-16, 16, -17, 22}},
    {ArtPath::dangoStick, Role::stroked, {0, 0, -44, 34}},
    {ArtPath::onigiri, Role::filled, {-25, 25, -23, 21}},
    {ArtPath::daruma, Role::filled, {-22, 22, -22, 21}},
    {ArtPath::darumaBelly, Role::stroked, {-8, 8, 10, 12}},
    {ArtPath::darumaShine, Role::stroked, {-16, -15, -8, 4}},
    {ArtPath::balloon, Role::filled, {42, 90, -177, -123}},
    {ArtPath::balloonKnot, Role::filled, {62.5, 69.5, -124, -118}},
    {ArtPath::balloonString, Role::stroked, {38, 66, -118, -22}},
    {ArtPath::balloonShine, Role::stroked, {51, 58, -169, -158}},
    {ArtPath::noteFlag, Role::stroked, {5.5, 16, -22, -1}},
    {ArtPath::noteStems, Role::stroked, {5.5, 19.5, -25, -1}},
    {ArtPath::noteBeam, Role::stroked, {5.5, 19.5, -25, -22}},
};

// How far a drawn shape may stray from its box: boxes are given to about a unit.
constexpr double slack = 2.5;

TEST(MascotPathLibrary, EveryNamedShapeHasOneLiteralThatParses) {
    // One set spans all four groups, so an id that appears in two different groups is caught just
    // like one repeated within a group.
    std::set<int> seen;
    for (const auto group : {SoftPlumi::outlinePathLiterals(), SoftPlumi::bodyPathLiterals(),
                             SoftPlumi::facePathLiterals(), SoftPlumi::itemPathLiterals()}) {
        for (const auto& literal : group) {
            EXPECT_TRUE(seen.insert(static_cast<int>(literal.id)).second) << literal.name << " appears twice";
            const Path& path = artPath(literal.id);
            EXPECT_FALSE(path.isEmpty()) << literal.name;
            EXPECT_EQ(path.elements().front().verb, PathVerb::move) << literal.name << " must begin with a move";
            // Stored data use absolute M, L, H, V, C, Q and Z only.
            EXPECT_EQ(literal.data.find_first_of("lhvcsqtzmSTA"), std::string::npos) << literal.name;
        }
    }
    // Ids are known to be unique when the checks above pass, so an equal count means that no shape
    // lacks its literal.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(SoftPlumi::artPathCount));
    // The eight shapes left out of this table are body outlines, which are measured through the
    // flavours that use them in outlineCases.
    EXPECT_EQ(std::size(staticCases) + 8, static_cast<std::size_t>(SoftPlumi::artPathCount))
        << "every shape but the eight named outlines has a row in the table";
}

// Compares the sampled extent with the table, edge by edge. With a slack of 2.5, a top edge given
// as 176 may lie anywhere from 173.5 to 178.5, so small touch-ups pass but a shifted or rescaled
// shape does not.
TEST(MascotPathLibrary, StaticShapesKeepTheirBoxesAndRoles) {
    for (const StaticCase& c : staticCases) {
        const Path& path = artPath(c.id);
        const Box b = extent(path);
        const auto name = SoftPlumi::artPathName(c.id);
        EXPECT_NEAR(b.minX, c.box.minX, slack) << name << " left edge";
        EXPECT_NEAR(b.maxX, c.box.maxX, slack) << name << " right edge";
        EXPECT_NEAR(b.minY, c.box.minY, slack) << name << " top edge";
        EXPECT_NEAR(b.maxY, c.box.maxY, slack) << name << " bottom edge";
        if (c.role == Role::filled) {
            EXPECT_TRUE(closesEverySubpath(path)) << name << " is filled: every part must be closed";
        } else {
            // A close would make the stroke draw one more line, from the end back to the
            // beginning.
            EXPECT_FALSE(hasClose(path)) << name << " is stroked: it stays open";
        }
    }
}

// The box test cannot tell these from slightly curved shapes: flatMouth has a height of 0 in the
// table, yet a bulge of 2 units would be within the slack. The verbs are therefore checked
// directly.
TEST(MascotPathLibrary, SomeShapesAreStraightLinesOnly) {
    for (ArtPath id : {ArtPath::droopyLid, ArtPath::flatMouth, ArtPath::blinkEyes, ArtPath::crownBase,
                       ArtPath::plantStem, ArtPath::dangoStick}) {
        for (const auto& e : artPath(id).elements())
            EXPECT_TRUE(e.verb == PathVerb::move || e.verb == PathVerb::line) << SoftPlumi::artPathName(id);
    }
}

struct OutlineCase {
    PlumiBase base;
    Box box;
};

// One row for each distinct outline, under one flavour that uses it. The first eight belong to the
// named outlines; the last seven are the flavours with an outline of their own.
const OutlineCase outlineCases[] = {
    {PlumiBase::vanilla, {42, 228, 87, 225}},   {PlumiBase::taro, {42, 228, 87, 225}},
    {PlumiBase::matcha, {41, 228, 87, 225}},    {PlumiBase::strawberry, {45, 228, 76, 225}},
    {PlumiBase::hojicha, {40, 229, 100, 225}},  {PlumiBase::kinako, {38, 231, 110, 225}},
    {PlumiBase::azuki, {42, 228, 84, 225}},     {PlumiBase::peach, {40, 228, 84, 226}},
    {PlumiBase::isobe, {39, 229, 94, 225}},     {PlumiBase::pandan, {45, 228, 72, 225}},
    {PlumiBase::coconut, {36, 232, 89, 230}},   {PlumiBase::mango, {41, 231, 77, 226}},
    {PlumiBase::blueberry, {40, 232, 84, 226}}, {PlumiBase::ramune, {42, 228, 78, 225}},
    {PlumiBase::sakura, {40, 228, 87, 225}},
};

// Checks the form of each outline before its measurements. The structural checks stop the test
// when they fail, because later lines index into the elements and assume a move, then cubics, then
// a close.
TEST(MascotPathLibrary, BodyOutlinesAreClosedClockwiseChainsOnTheGround) {
    const auto& shapes = SoftPlumi::shapes();
    for (const OutlineCase& c : outlineCases) {
        SCOPED_TRACE(std::string(name(c.base)));
        const Path& path = shapes.at(c.base);
        const auto& elements = path.elements();
        // Nine elements are the least possible: a move, seven curves and a close. This also keeps
        // the indexing of the second and the last but one element in range.
        ASSERT_GE(elements.size(), 9u);
        ASSERT_EQ(elements.front().verb, PathVerb::move);
        ASSERT_EQ(elements.back().verb, PathVerb::close);
        const std::size_t curves = elements.size() - 2;
        EXPECT_GE(curves, 7u);
        EXPECT_LE(curves, 9u);
        for (std::size_t i = 1; i + 1 < elements.size(); ++i)
            EXPECT_EQ(elements[i].verb, PathVerb::cubic) << "element " << i;
        // It ends exactly where it began, so closing adds no segment.
        const Point start = elements.front().points[0];
        // The match has to be exact, not just near. Bending a path adds six short lines for a
        // close that still has a distance to cover, while an outline that ends on its start gets
        // none.
        EXPECT_EQ(elements[elements.size() - 2].points[2], start);
        // It starts on the left side and goes up first (clockwise on screen).
        EXPECT_GE(start.y, 158);
        EXPECT_LE(start.y, 172);
        const Box b = extent(path);
        // The start may lie at most 3 units inside the leftmost point, which puts it on the left
        // flank.
        EXPECT_LT(start.x, b.minX + 3);
        // y grows downwards, so a smaller y at the end of the first curve means that it climbs.
        EXPECT_LT(elements[1].points[2].y, start.y);
        double area = 0;
        Point previous = start;
        for (std::size_t i = 1; i + 1 < elements.size(); ++i) {
            for (int j = 1; j <= 16; ++j) {
                const double t = j / 16.0, u = 1 - t;
                const auto& e = elements[i];
                const Point p = u * u * u * previous + 3 * u * u * t * e.points[0] + 3 * u * t * t * e.points[1] +
                                t * t * t * e.points[2];
                area += previous.x * p.y - p.x * previous.y;
                previous = p;
            }
        }
        // With y growing downwards, a positive sum means clockwise: going from (0, 0) to (10, 0)
        // to (10, 10) and back gives 0 + 100 + 0. The sum is not halved, since only its sign is
        // used.
        EXPECT_GT(area, 0) << "runs clockwise on screen";
        // It stands on y = 225 and stays inside the room every outline shares.
        EXPECT_GE(b.maxY, 224.5);
        // These limits hold for all outlines and can be tighter than a row with its slack. The
        // coconut row alone would allow a bottom edge down to 232.5, but 230 is the end here.
        EXPECT_LE(b.maxY, 230);
        EXPECT_GE(b.minX, 35);
        EXPECT_LE(b.maxX, 233);
        EXPECT_GE(b.minY, 71);
        EXPECT_LE(b.maxY, 231);
        EXPECT_NEAR(b.minX, c.box.minX, slack);
        EXPECT_NEAR(b.maxX, c.box.maxX, slack);
        EXPECT_NEAR(b.minY, c.box.minY, slack);
        EXPECT_NEAR(b.maxY, c.box.maxY, slack);
    }
}

// Covers how flavours map to outlines. Paths are compared by value, so two flavours count as
// sharing when their elements are equal, even if each has its own copy.
TEST(MascotPathLibrary, EveryFlavorHasAnOutlineAndTheOwnOnesAreNotShared) {
    const auto& shapes = SoftPlumi::shapes();
    EXPECT_EQ(shapes.size(), 26u);
    for (PlumiBase base : allCases<PlumiBase>()) EXPECT_TRUE(shapes.contains(base)) << name(base);
    std::set<PlumiBase> own;
    // Collecting the keys in a set makes the comparison below independent of the order in which
    // the literals are listed.
    for (const auto& [base, data] : SoftPlumi::ownShapeLiterals()) own.insert(base);
    EXPECT_EQ(own, (std::set<PlumiBase>{PlumiBase::isobe, PlumiBase::pandan, PlumiBase::coconut, PlumiBase::mango,
                                        PlumiBase::blueberry, PlumiBase::ramune, PlumiBase::sakura}));
    // Each of the seven is compared with all other flavours, including the rest of the seven, so a
    // copied outline shows up with both names.
    for (PlumiBase base : own)
        for (PlumiBase other : allCases<PlumiBase>())
            if (other != base) {
                EXPECT_FALSE(shapes.at(base) == shapes.at(other)) << name(base) << " and " << name(other);
            }
    // Counts the flavours that look like the vanilla outline. Giving one of them a different
    // outline changes this number and possibly the count of distinct ones further down.
    int vanillaUsers = 0;
    for (PlumiBase base : allCases<PlumiBase>())
        if (shapes.at(base) == artPath(ArtPath::vanillaShape)) ++vanillaUsers;
    EXPECT_EQ(vanillaUsers, 5);
    EXPECT_TRUE(shapes.at(PlumiBase::vanilla) == shapes.at(PlumiBase::blackSesame));
    // Fifteen distinct outlines in all.
    std::vector<const Path*> distinct;
    // The list keeps addresses, so the loop must bind to the map's own entries; a copy made for
    // each round would be gone when the next one compares against it.
    for (const auto& entry : shapes) {
        const Path& path = entry.second;
        if (std::none_of(distinct.begin(), distinct.end(), [&](const Path* p) { return *p == path; }))
            distinct.push_back(&path);
    }
    // The seven own outlines differ from everything else, so the other 19 flavours share the
    // remaining eight.
    EXPECT_EQ(distinct.size(), 15u);
}

// Comparing addresses, not contents, shows that both threads were given the same stored object and
// not two equal copies.
TEST(MascotPathLibrary, FirstUseFromTwoThreadsSharesOnePath) {
    const Path* a = nullptr;
    const Path* b = nullptr;
    std::thread first([&] { a = &artPath(ArtPath::noteBeam); });
    std::thread second([&] { b = &artPath(ArtPath::noteBeam); });
    // Each thread writes only its own pointer, so no lock is needed, but both must be joined
    // before a and b are read.
    first.join();
    second.join();
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a->isEmpty());
}

TEST(MascotPathLibrary, FixedPlacesAndColours) {
    const auto near = [](Point a, Point b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; };
    // The bandage: turned by -28 degrees, then moved to (181, 165).
    EXPECT_TRUE(near(SoftPlumi::bandageSpot().apply({0, 0}), {181, 165}));
    const double c = std::cos(-28 * M_PI / 180), s = std::sin(-28 * M_PI / 180);
    // A second point is needed because the origin shows only the move. Here cos is about 0.883 and
    // sin about -0.469, so (10, 0) lands near (189.83, 160.31), turned upwards on screen. Moving
    // before turning would carry the spot itself around the origin.
    EXPECT_TRUE(near(SoftPlumi::bandageSpot().apply({10, 0}), {181 + 10 * c, 165 + 10 * s}));
    // The daruma: scaled by 1.05, then moved 8 down.
    EXPECT_TRUE(near(SoftPlumi::darumaSpot().apply({10, 10}), {10.5, 18.5}));
    EXPECT_TRUE(near(SoftPlumi::dangoTilt().apply({0, 0}), {0, 0}));
    // The angle is recovered from the matrix itself: a and b are where the x axis ends up, so
    // their arctangent is the turn, 12 degrees.
    EXPECT_NEAR(std::atan2(SoftPlumi::dangoTilt().b, SoftPlumi::dangoTilt().a) * 180 / M_PI, 12, 1e-9);
    ASSERT_EQ(SoftPlumi::dangoBalls().size(), 3u);
    EXPECT_EQ(SoftPlumi::dangoBalls()[0].color, 0xA9C08Cu);
    // Half the width of 25 is 12.5, so the ball is centred on x = 0, the same x as the stick's row
    // in the table.
    EXPECT_EQ(SoftPlumi::dangoBalls()[2].rect, (platform::Rect{-12.5, -40.5, 25, 25}));
    EXPECT_EQ(SoftPlumi::speckles().size(), 12u);
    EXPECT_EQ(SoftPlumi::speckles()[11], (Point{111, 189}));
    // The rim has the red, green and blue of the default ink at half opacity, so a change to that
    // ink has to be repeated here.
    EXPECT_EQ(SoftPlumi::itemRim(), platform::Color::rgb(0x73585C, 0.5));
    EXPECT_EQ(SoftPlumi::itemRimStyle().width, 6);
    EXPECT_EQ(SoftPlumi::itemRimStyle().cap, platform::LineCap::round);
    EXPECT_EQ(SoftPlumi::itemRimStyle().join, platform::LineJoin::round);
}

}  // namespace
}  // namespace plumi
