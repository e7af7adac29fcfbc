/*
 * Builds contact sheets of the mascot as view trees and saves each one as a picture. The sheet
 * functions choose which looks, poses or moods to compare, turn each into a labelled cell, and
 * stack the cells in rows and columns. The reveal, gesture and mood sheets take mascots by index
 * from the shared showcase list, so its order matters to them. The export then adds a margin and
 * background, measures each sheet and saves it, with one set of view resources and one output
 * object that gathers the result.
 */
#include "Tamboro/Tools/Art/SpriteSheet.hpp"

#include "Platform/View/Views.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/Plumi/MoodAnimator.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/Tools/Previews/StillCapture.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"

namespace plumi::SpriteSheet {

namespace fs = std::filesystem;
using platform::View;
using Eyes = PlumiTraits::Eyes;
using Mouth = PlumiTraits::Mouth;
using Accessory = PlumiTraits::Accessory;
using Keepsake = PlumiTraits::Keepsake;

namespace {

// Stamps every sample with the current sprite version and the same 0, so samples differ only in
// key, base, traits and rests.
PlumiDay day(const std::string& key, PlumiBase base, PlumiTraits traits, std::int64_t rests) {
    return PlumiDay(key, base, traits, rests, 0, PlumiDay::currentSpriteVersion);
}

// Fixes personality, mouth and cheeks, so that cells built with it differ only in the trait a
// sheet is comparing.
PlumiTraits playful(Eyes eyes, Accessory accessory, Keepsake keepsake) {
    return {PlumiPersonality::playful, eyes, Mouth::cat, PlumiTraits::Cheeks::blush, accessory, keepsake};
}

// Everything but the face keeps the pose's default; gestureSheet sets the gesture and progress on
// top of this.
PlumiPose plain(PlumiPose::Face face) {
    PlumiPose pose;
    pose.face = face;
    return pose;
}

PlumiPose content() { return plain(PlumiPose::Face::of(PlumiExpression::content)); }

// `size` is the side of the picture alone. The label goes below it, so the whole cell is taller
// than `size`.
View cell(const PlumiDay& d, const PlumiPose& pose, const std::string& label, double size) {
    const platform::Font font{.family = "sans-serif", .size = 10, .weight = 400};
    return platform::VStack(
        {.alignment = platform::HAlign::center, .spacing = 0},
        {View(PlumiStill(d, pose)).frame(platform::FrameSpec{size, size}),
         platform::Text({platform::TextSpan{.text = label, .color = platform::Color::rgb(0x6B5A52), .font = font}})
             .fixedSize()});
}

// The padding comes before the background, so the margin is filled with the same colour as the
// rest.
View sheet(const View& content) {
    return content.padding(12).background(platform::Fill(platform::Color::rgb(0xF9F5EE)));
}

View row(std::vector<View> cells) {
    return platform::HStack({.alignment = platform::VAlign::center, .spacing = 4}, std::move(cells));
}

View column(std::vector<View> rows, platform::HAlign alignment = platform::HAlign::leading) {
    return platform::VStack({.alignment = alignment, .spacing = 4}, std::move(rows));
}

View flavorSheet() {
    std::vector<View> rows;
    for (int r = 0; r < 3; ++r) {
        std::vector<View> cells;
        // Row r covers bases 6r to 6r + 5, so r = 1 takes 6 to 11. The bounds are fixed at 18
        // bases: with fewer the index would run past the end, and a nineteenth would not be drawn
        // until they change.
        for (int i = r * 6; i < r * 6 + 6; ++i) {
            const PlumiBase base = allCases<PlumiBase>()[static_cast<std::size_t>(i)];
            // Traits and rests are the same in every cell, so only the flavor differs.
            cells.push_back(cell(day("sample-" + std::string(rawValue(base)) + "-playful", base,
                                     playful(Eyes::dots, Accessory::bow, Keepsake::crane), 4),
                                 content(), std::string(name(base)), 106));
        }
        rows.push_back(row(std::move(cells)));
    }
    return column(std::move(rows), platform::HAlign::center);
}

View revealSheet() {
    std::vector<View> rows;
    for (std::size_t s = 0; s < 3; ++s) {
        std::vector<View> cells;
        for (int n = 0; n <= 6; ++n) {
            // A copy, because the showcase list is shared and constant; only this cell's rest
            // count changes.
            PlumiDay d = showcase()[s];
            d.rests = n;
            // A count that matches no reveal step has no title, so its label is the flavor's name
            // followed by "clump".
            const auto step = revealStepFromRawValue(n);
            const std::string label = step ? std::string(title(*step)) : std::string(name(d.base)) + " clump";
            cells.push_back(cell(d, content(), label, 106));
        }
        rows.push_back(row(std::move(cells)));
    }
    return column(std::move(rows));
}

// Each group varies one trait and holds the others fixed: accessories in the first row, then
// keepsakes and eyes together in the second. The eyes are drawn smaller, at 70 instead of 92.
View itemSheet() {
    std::vector<View> accessories, second;
    for (Accessory a : allCases<Accessory>())
        accessories.push_back(
            cell(day("sample-vanilla-playful", PlumiBase::vanilla, playful(Eyes::dots, a, Keepsake::crane), 5),
                 content(), std::string(rawValue(a)), 92));
    for (Keepsake k : allCases<Keepsake>())
        second.push_back(cell(day("sample-taro-playful", PlumiBase::taro, playful(Eyes::dots, Accessory::flower, k), 6),
                              content(), std::string(rawValue(k)), 92));
    for (Eyes e : allCases<Eyes>())
        second.push_back(
            cell(day("sample-coconut-playful", PlumiBase::coconut, playful(e, Accessory::bow, Keepsake::crane), 2),
                 content(), "eyes: " + std::string(rawValue(e)), 70));
    return column({row(std::move(accessories)), row(std::move(second))});
}

// The face and the point within a gesture at which a still picture freezes it.
struct GesturePose {
    PlumiPose::Face face;
    double progress;
};

GesturePose gesturePose(PlumiGesture g) {
    using F = PlumiPose::Face;
    const F happy = F::of(PlumiExpression::happy), calm = F::of(PlumiExpression::content),
            surprised = F::of(PlumiExpression::surprised);
    // There is no default case, so a compiler that checks enum switches can report a gesture
    // missing here. A value that matches no case falls through to the calm face at the halfway
    // point.
    switch (g) {
        case PlumiGesture::still: return {calm, 0.5};
        case PlumiGesture::wave: return {happy, 0.48};
        case PlumiGesture::hop: return {happy, 0.45};
        case PlumiGesture::bow: return {calm, 0.48};
        case PlumiGesture::sway: return {calm, 0.3};
        case PlumiGesture::peek: return {calm, 0.58};
        case PlumiGesture::stretch: return {calm, 0.5};
        case PlumiGesture::tidy: return {calm, 0.5};
        case PlumiGesture::boop: return {surprised, 0.25};
        case PlumiGesture::giggle: return {happy, 0.4};
        case PlumiGesture::dizzy: return {F::dizzy(), 0.5};
        case PlumiGesture::okay: return {F::of(PlumiExpression::wink), 0.35};
        case PlumiGesture::tap: return {calm, 0.25};
        case PlumiGesture::spin: return {happy, 0.5};
        case PlumiGesture::flop: return {surprised, 0.4};
        case PlumiGesture::nod: return {calm, 0.18};
    }
    return {calm, 0.5};
}

View gestureSheet() {
    std::vector<View> rows;
    // Showcase entries 0 and 2 are the ramune and matcha mascots, which differ in eyes, mouth,
    // cheeks, accessory and keepsake.
    for (std::size_t s : {0u, 2u}) {
        std::vector<View> cells;
        for (PlumiGesture g : allCases<PlumiGesture>()) {
            const GesturePose gp = gesturePose(g);
            PlumiPose pose = plain(gp.face);
            pose.gesture = g;
            pose.progress = gp.progress;
            cells.push_back(cell(showcase()[s], pose, std::string(rawValue(g)), 106));
        }
        // The expressions follow in the same row with no gesture set, and smaller, at 80 instead
        // of 106.
        for (PlumiExpression e : allCases<PlumiExpression>())
            cells.push_back(cell(showcase()[s], plain(PlumiPose::Face::of(e)), std::string(rawValue(e)), 80));
        rows.push_back(row(std::move(cells)));
    }
    return column(std::move(rows));
}

// One column of the mood sheet: a mood frozen at `elapsed`. The label points to a string literal,
// so it needs no owner.
struct Mood {
    const char* label;
    PlumiMood mood;
    double elapsed;
};

View moodSheet() {
    // One mood can fill several columns at different moments: demonstrate is taken at 0.5 for the
    // left look and at 2.2 for the right. The posture column counts from the toast's posture
    // length, so it moves along if that length changes.
    const std::vector<Mood> moods{
        {"idle", PlumiMood::idle, 1.0},
        {"heads-up", PlumiMood::peek, 1.0},
        {"look left", PlumiMood::demonstrate, 0.5},
        {"look right", PlumiMood::demonstrate, 2.2},
        {"resting", PlumiMood::resting, 1.0},
        {"celebrate", PlumiMood::celebrate, 0.65},
        {"humming", PlumiMood::humming, 1.0},
        {"skipped", PlumiMood::nodding, 0.25},
        {"blink", PlumiMood::blinking, 0.1},
        {"posture", PlumiMood::sittingUp, Toast::postureLength() + 0.45},
    };
    // A copy with rests lowered from 6 to 2, so one row shows an earlier reveal stage without
    // touching the shared showcase.
    PlumiDay thai = showcase()[5];
    thai.rests = 2;
    const std::vector<PlumiDay> days{
        showcase()[1], showcase()[3], thai,
        day("sample-sakura-playful", PlumiBase::sakura, playful(Eyes::round, Accessory::flower, Keepsake::heart), 6)};
    std::vector<View> rows;
    for (const PlumiDay& d : days) {
        std::vector<View> cells;
        // The 0.9, the two false flags and the stiff jelly are the same for every cell, so columns
        // differ only by mood and elapsed time.
        for (const Mood& m : moods)
            cells.push_back(
                cell(d, PlumiAnimator::pose(m.mood, d, 0.9, m.elapsed, false, false, PlumiJelly::stiff), m.label, 106));
        rows.push_back(row(std::move(cells)));
    }
    return column(std::move(rows));
}

}  // namespace

// The list is built on the first call and the reference stays valid afterwards. The sheets above
// pick entries by position (0 to 2 for reveals, 0 and 2 for gestures, 1, 3 and 5 for moods), so
// reordering it changes what they show.
const std::vector<PlumiDay>& showcase() {
    static const std::vector<PlumiDay> days{
        day("sample-ramune-playful", PlumiBase::ramune,
            {PlumiPersonality::playful, Eyes::round, Mouth::cat, PlumiTraits::Cheeks::blush, Accessory::starClip,
             Keepsake::crane},
            6),
        day("sample-taro-shy", PlumiBase::taro,
            {PlumiPersonality::shy, Eyes::bean, Mouth::smile, PlumiTraits::Cheeks::blush, Accessory::beanie,
             Keepsake::heart},
            6),
        day("sample-matcha-curious", PlumiBase::matcha,
            {PlumiPersonality::curious, Eyes::dots, Mouth::tinyO, PlumiTraits::Cheeks::freckles, Accessory::glasses,
             Keepsake::plant},
            6),
        day("sample-hojicha-dreamy", PlumiBase::hojicha,
            {PlumiPersonality::dreamy, Eyes::sleepy, Mouth::smile, PlumiTraits::Cheeks::blush, Accessory::scarf,
             Keepsake::tea},
            6),
        day("sample-black-sesame-particular", PlumiBase::blackSesame,
            {PlumiPersonality::particular, Eyes::almond, Mouth::cat, PlumiTraits::Cheeks::blush, Accessory::bow,
             Keepsake::book},
            6),
        day("sample-thai-tea-caring", PlumiBase::thaiTea,
            {PlumiPersonality::caring, Eyes::smiling, Mouth::smile, PlumiTraits::Cheeks::freckles, Accessory::strawHat,
             Keepsake::lantern},
            6),
    };
    return days;
}

int exportSheets(const fs::path& folder, std::ostream* out, std::ostream* err) {
    StillOutput output(out, err);
    // With an error code the call does not throw when the folder cannot be made, and a folder that
    // already exists is no error.
    std::error_code ec;
    fs::create_directories(folder, ec);
    platform::ViewResources resources(standingClock());
    // The order must match sheetNames, since both are read with the same index. A sheet added here
    // needs a name at the same position, or the loop reads past the end of the names.
    const std::vector<View> sheets{flavorSheet(), revealSheet(), itemSheet(), gestureSheet(), moodSheet()};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Set around the whole sheet, so measuring and saving both see the same value.
        const View v = sheet(sheets[i]).environment(plumiStickerKey, false);
        // The size comes from the content itself, so a longer label or an extra cell enlarges the
        // picture without a constant to update.
        const platform::Size size = fittingSize(v.colorScheme(platform::ColorScheme::light), resources, {},
                                                std::nullopt, Time{});
        PreviewRenderer::save(v, size, sheetNames[i], folder, Time{}, output, resources);
    }
    // The loop does not stop early, so this status is read only after every sheet has had its
    // turn.
    return output.exitStatus();
}

}  // namespace plumi::SpriteSheet
