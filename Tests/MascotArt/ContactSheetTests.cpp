// Contact sheets of the mascot art, written to build/mascot-art for people to
// look at. Besides writing them, each test checks that every cell drew
// something inside its square.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlumiCore/Mascot/EnumCases.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "ArtSheet.hpp"

namespace plumi {
namespace {

using platform::Canvas;
using platform::Size;
using testing::ArtSheet;
using Eyes = PlumiTraits::Eyes;
using Mouth = PlumiTraits::Mouth;
using Accessory = PlumiTraits::Accessory;
using Keepsake = PlumiTraits::Keepsake;

// The parameters are ordered differently from the struct, where cheeks sit between mouth and
// accessory, so the return line has to put them back in place. The personality is playful
// throughout.
PlumiTraits traitsOf(Eyes eyes = Eyes::dots, Mouth mouth = Mouth::smile, Accessory accessory = Accessory::bow,
                     Keepsake keepsake = Keepsake::book, PlumiTraits::Cheeks cheeks = PlumiTraits::Cheeks::blush) {
    return {PlumiPersonality::playful, eyes, mouth, cheeks, accessory, keepsake};
}

// rests sets how much of the mascot is revealed: 0 is faceless, 2 comes before the paws of step 3,
// and 6 is fully revealed. The date and the last two arguments stay fixed, so pictures differ only
// by what a test passes in.
PlumiDay dayOf(PlumiBase base, std::int64_t rests, PlumiTraits traits = traitsOf()) {
    return PlumiDay("2025-01-01", base, traits, rests, 0, 3);
}

// Traits that vary from flavor to flavor, so a sheet shows many of them.
PlumiTraits variedTraits(int i) {
    // Each modulus has to stay within the number of cases of its enum. The different cycle lengths
    // mix the looks: flavor 16 gets eyes 2, mouth 1, accessory 1, keepsake 5 and cheeks 0.
    return traitsOf(allCases<Eyes>()[i % 7], allCases<Mouth>()[i % 5], allCases<Accessory>()[i % 15],
                    allCases<Keepsake>()[i % 11], allCases<PlumiTraits::Cheeks>()[i % 2]);
}

// The lambda captures copies of the day, pose and tweaks, because catalogue stores these drawings
// and they run after its local days are gone. Canvas and size arrive from the sheet at draw time,
// so one drawing serves cells of different sizes.
std::function<void(Canvas&, Size)> mascot(const PlumiDay& day, const PlumiPose& pose = {}, bool sticker = true,
                                          const SoftPlumi::Tweaks& tweaks = {}) {
    return [=](Canvas& c, Size s) { SoftPlumi::draw(c, s, day, pose, sticker, tweaks); };
}

PlumiPose facePose(PlumiPose::Face face) {
    PlumiPose pose;
    pose.face = face;
    return pose;
}

// A gesture is a movement, so a still picture needs one moment of it; peak supplies the progress
// to freeze it at.
PlumiPose gesturePose(PlumiGesture g) {
    PlumiPose pose;
    pose.gesture = g;
    pose.progress = peak(g);
    return pose;
}

// Holds a drawing without running it, which lets the same list fill sheets of several sizes.
struct Cell {
    std::string label;
    std::function<void(Canvas&, Size)> draw;
};

// Everything one mascot can show: each flavor fully revealed, each
// expression, each gesture at its peak, each accessory and keepsake.
std::vector<Cell> catalogue() {
    std::vector<Cell> cells;
    int i = 0;
    for (PlumiBase base : allCases<PlumiBase>())
        cells.push_back({std::string(name(base)), mascot(dayOf(base, 6, variedTraits(i++)))});
    // Each group uses a day revealed far enough for what it shows: 4 rests for expressions, 5 for
    // accessories, and 6 for gestures and keepsakes.
    const PlumiDay plain = dayOf(PlumiBase::vanilla, 4, traitsOf(Eyes::round));
    for (PlumiExpression e : allCases<PlumiExpression>())
        cells.push_back({std::string(rawValue(e)), mascot(plain, facePose(PlumiPose::Face::of(e)))});
    const PlumiDay full = dayOf(PlumiBase::ramune, 6,
                                traitsOf(Eyes::dots, Mouth::smile, Accessory::starClip, Keepsake::crane));
    for (PlumiGesture g : allCases<PlumiGesture>())
        cells.push_back({std::string(rawValue(g)), mascot(full, gesturePose(g))});
    for (Accessory a : allCases<Accessory>())
        cells.push_back(
            {std::string(rawValue(a)), mascot(dayOf(PlumiBase::plain, 5, traitsOf(Eyes::dots, Mouth::cat, a)))});
    for (Keepsake k : allCases<Keepsake>())
        cells.push_back(
            {std::string(rawValue(k)),
             mascot(dayOf(PlumiBase::matcha, 6, traitsOf(Eyes::bean, Mouth::smile, Accessory::sprout, k)))});
    return cells;
}

void fill(ArtSheet& sheet, const std::vector<Cell>& cells) {
    for (const Cell& cell : cells) sheet.add(cell.label, cell.draw);
}

using Labels = std::vector<std::string>;

TEST(MascotContactSheets, FlavorsFacelessAndFullyRevealed) {
    // Both sheets pair flavors with the same traits, since i restarts at 0 for each, so a cell can
    // be compared with the one at the same place in the other picture.
    for (const std::int64_t rests : {0, 6}) {
        // Room for 27 flavors. Should there be more, add a row, or the extra cells fall outside
        // the picture and are reported as blank.
        ArtSheet sheet(9, 3, 150);
        int i = 0;
        for (PlumiBase base : allCases<PlumiBase>())
            sheet.add(std::string(name(base)), mascot(dayOf(base, rests, variedTraits(i++))));
        EXPECT_TRUE(sheet.write("flavors-" + std::to_string(rests) + "-revealed"));
        EXPECT_EQ(sheet.blankCells(), Labels{}) << "cells that drew nothing";
    }
}

TEST(MascotContactSheets, EverythingAtThreeSizes) {
    // Built once, as nothing in the list depends on the cell size.
    const auto cells = catalogue();
    for (const int px : {16, 64, 256}) {
        const int columns = px == 256 ? 5 : px == 64 ? 16 : 19;
        // Adding columns - 1 rounds the rows up: 100 cells in 16 columns give 115 / 16 = 7 rows,
        // where 100 / 16 would give 6 and lose the last four. The 16-pixel sheet leaves out the
        // label text, but add still gets the labels, so a blank cell is reported by name.
        ArtSheet sheet(columns, static_cast<int>((cells.size() + columns - 1) / columns), px, px >= 64);
        fill(sheet, cells);
        EXPECT_TRUE(sheet.write("catalogue-" + std::to_string(px) + "px"));
        EXPECT_EQ(sheet.blankCells(), Labels{}) << "cells that drew nothing";
    }
}

TEST(MascotContactSheets, EyeStylesByFaces) {
    // The expressions come first, followed by four faces made by functions of their own.
    std::vector<std::pair<std::string, PlumiPose::Face>> faces;
    for (PlumiExpression e : allCases<PlumiExpression>()) faces.emplace_back(rawValue(e), PlumiPose::Face::of(e));
    faces.emplace_back("blink", PlumiPose::Face::blink());
    faces.emplace_back("resting", PlumiPose::Face::resting());
    faces.emplace_back("calm", PlumiPose::Face::calm());
    faces.emplace_back("dizzy", PlumiPose::Face::dizzy());
    // One column for each face and one row for each eye style. The loop over the eyes has to be
    // the outer one for a row to hold a single style, and the 7 has to follow the number of
    // styles.
    ArtSheet sheet(static_cast<int>(faces.size()), 7, 110);
    for (Eyes eyes : allCases<Eyes>())
        for (const auto& [label, face] : faces)
            sheet.add(std::string(rawValue(eyes)) + " / " + label,
                      mascot(dayOf(PlumiBase::peach, 4, traitsOf(eyes)), facePose(face)));
    EXPECT_TRUE(sheet.write("eyes-by-faces"));
    EXPECT_EQ(sheet.blankCells(), Labels{}) << "cells that drew nothing";
}

TEST(MascotContactSheets, Mouths) {
    // Eleven of the twelve cells are used: five mouths, three talk levels, the happy face and two
    // with freckles.
    ArtSheet sheet(6, 2, 150);
    for (Mouth m : allCases<Mouth>())
        sheet.add(std::string(rawValue(m)), mascot(dayOf(PlumiBase::mango, 4, traitsOf(Eyes::almond, m))));
    for (const double talk : {0.3, 0.6, 1.0}) {
        PlumiPose pose;
        pose.talk = talk;
        // to_string(0.3) gives 0.300000, so the first three characters keep one decimal.
        sheet.add("talk " + std::to_string(talk).substr(0, 3),
                  mascot(dayOf(PlumiBase::mango, 4, traitsOf(Eyes::almond)), pose));
    }
    sheet.add("happy", mascot(dayOf(PlumiBase::mango, 4), facePose(PlumiPose::Face::of(PlumiExpression::happy))));
    SoftPlumi::Tweaks freckled;
    sheet.add("freckles", mascot(dayOf(PlumiBase::mango, 4,
                                       traitsOf(Eyes::dots, Mouth::wavy, Accessory::bow, Keepsake::book,
                                                PlumiTraits::Cheeks::freckles))));
    // This cell repeats the freckled day above with the inset as its only change, which makes the
    // shift of the cheeks easy to see.
    freckled.cheekInset = 10;
    sheet.add(
        "cheek inset 10",
        mascot(dayOf(PlumiBase::mango, 4,
                     traitsOf(Eyes::dots, Mouth::wavy, Accessory::bow, Keepsake::book, PlumiTraits::Cheeks::freckles)),
               {}, true, freckled));
    EXPECT_TRUE(sheet.write("mouths-and-cheeks"));
    EXPECT_EQ(sheet.blankCells(), Labels{}) << "cells that drew nothing";
}

TEST(MascotContactSheets, AccessoriesAndKeepsakes) {
    ArtSheet accessories(6, 3, 170);
    // Steps of 5 through 26 flavors do not repeat within the 15 accessories, because 5 and 26
    // share no factor: 0, 5, 10, 15, 20, 25, then 30 % 26 = 4.
    int i = 0;
    for (Accessory a : allCases<Accessory>())
        accessories.add(std::string(rawValue(a)),
                        mascot(dayOf(allCases<PlumiBase>()[(i++ * 5) % 26], 5, traitsOf(Eyes::round, Mouth::cat, a))));
    EXPECT_TRUE(accessories.write("accessories"));
    EXPECT_EQ(accessories.blankCells(), Labels{}) << "cells that drew nothing";

    // Eleven keepsakes drawn twice take 22 of the 24 cells. The held ones follow on directly, so
    // they begin in the last column of the second row.
    ArtSheet keepsakes(6, 4, 170);
    for (const bool hug : {false, true}) {
        for (Keepsake k : allCases<Keepsake>()) {
            PlumiPose pose;
            pose.hug = hug;
            keepsakes.add(
                std::string(rawValue(k)) + (hug ? " held" : ""),
                mascot(dayOf(PlumiBase::coconut, 6, traitsOf(Eyes::smiling, Mouth::smile, Accessory::halo, k)), pose));
        }
    }
    EXPECT_TRUE(keepsakes.write("keepsakes"));
    EXPECT_EQ(keepsakes.blankCells(), Labels{}) << "cells that drew nothing";
}

TEST(MascotContactSheets, GesturesAtTheirPeak) {
    // Two passes share 32 cells, which leaves room for 16 gestures.
    ArtSheet sheet(8, 4, 160);
    // With 2 rests the arms are not revealed yet, so the second pass checks that a gesture still
    // draws something when there are no paws to move.
    for (const std::int64_t rests : {6, 2}) {
        for (PlumiGesture g : allCases<PlumiGesture>()) {
            sheet.add(std::string(rawValue(g)) + (rests == 2 ? " (no paws)" : ""),
                      mascot(dayOf(PlumiBase::taro, rests,
                                   traitsOf(Eyes::bean, Mouth::cat, Accessory::beret, Keepsake::heart)),
                             gesturePose(g)));
        }
    }
    EXPECT_TRUE(sheet.write("gestures"));
    EXPECT_EQ(sheet.blankCells(), Labels{}) << "cells that drew nothing";
}

TEST(MascotContactSheets, PropsAndEffects) {
    // This day wears headphones and the other a crown, so the headset can be shown both over
    // headphones and without them.
    const PlumiDay day = dayOf(PlumiBase::blueberry, 6,
                               traitsOf(Eyes::dots, Mouth::smile, Accessory::headphones, Keepsake::tea));
    const PlumiDay other = dayOf(PlumiBase::kinako, 6,
                                 traitsOf(Eyes::dots, Mouth::smile, Accessory::crown, Keepsake::tea));
    // p is reused for the whole list. emplace_back stores a copy, and p = {} clears it so that no
    // prop carries over into the next entry.
    std::vector<std::pair<std::string, PlumiPose>> poses;
    PlumiPose p;
    p.keyboard = true;
    p.gesture = PlumiGesture::tap;
    p.progress = 0.1;
    poses.emplace_back("keyboard, typing", p);
    p = {};
    p.pointer = true;
    poses.emplace_back("pointer", p);
    // There is no reset before this line, because the pull is shown together with the pointer.
    p.pull = 1;
    poses.emplace_back("pointer, pull 1", p);
    p = {};
    p.zzz = 0.3;
    p.face = PlumiPose::Face::resting();
    poses.emplace_back("zzz", p);
    p = {};
    p.sparkles = 0.3;
    p.face = PlumiPose::Face::of(PlumiExpression::happy);
    poses.emplace_back("sparkles", p);
    p = {};
    p.heart = 0.4;
    poses.emplace_back("heart", p);
    p = {};
    p.hum = 0.35;
    p.face = PlumiPose::Face::calm();
    poses.emplace_back("hum", p);
    p = {};
    p.headset = true;
    p.talk = 0.6;
    poses.emplace_back("headset over headphones", p);
    // The eight listed poses and the two drawn with the other day fill all ten cells.
    ArtSheet sheet(5, 2, 170);
    for (const auto& [label, pose] : poses) sheet.add(label, mascot(day, pose));
    p = {};
    p.headset = true;
    sheet.add("headset", mascot(other, p));
    p = {};
    p.sway = 25;
    p.sag = 8;
    sheet.add("jelly sway and sag", mascot(other, p));
    EXPECT_TRUE(sheet.write("props"));
    EXPECT_EQ(sheet.blankCells(), Labels{}) << "cells that drew nothing";
}

TEST(MascotContactSheets, OptionsAndParts) {
    const PlumiDay day = dayOf(PlumiBase::sakura, 6,
                               traitsOf(Eyes::round, Mouth::cat, Accessory::glasses, Keepsake::plant));
    ArtSheet sheet(6, 1, 170);
    sheet.add("sticker", mascot(day));
    sheet.add("no sticker", mascot(day, {}, false));
    SoftPlumi::Tweaks t;
    // Drawn alone, the body and the face must each leave ink in the cell for the blank check to
    // pass.
    t.parts = SoftPlumi::Tweaks::Parts::body;
    sheet.add("body part", mascot(day, {}, true, t));
    t.parts = SoftPlumi::Tweaks::Parts::face;
    sheet.add("face part", mascot(day, {}, true, t));
    // Back to the defaults; without this the scaled cell would still draw the face part alone. The
    // cell also turns off the ground shadow, which its label does not mention.
    t = {};
    t.faceScale = 1.35;
    t.groundShadow = false;
    sheet.add("face scale 1.35", mascot(day, {}, true, t));
    PlumiPose pose;
    pose.lids = 0.5;
    pose.look = 1;
    sheet.add("lids 0.5, look right", mascot(day, pose));
    EXPECT_TRUE(sheet.write("options"));
    EXPECT_EQ(sheet.blankCells(), Labels{}) << "cells that drew nothing";
}

}  // namespace
}  // namespace plumi
