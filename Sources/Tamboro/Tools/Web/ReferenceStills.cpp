/*
 * Renders a fixed list of mascot and pose pairs to PNG files and writes a JSON manifest describing
 * them. Small helpers make the mascots, referenceCases names and orders the pairs, and references
 * walks that list once, drawing a case and then turning the same case into its manifest entry, so
 * picture and description come from one source. The case name is also the file name, so names must
 * stay distinct or a later still would replace an earlier one.
 */
#include "Platform/View/Views.hpp"
#include "PlumiCore/Mascot/PlumiExpression.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/Tools/Web/WebAssets.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi::WebAssets {

namespace fs = std::filesystem;
using json::Json;
using Accessory = PlumiTraits::Accessory;
using Keepsake = PlumiTraits::Keepsake;

namespace {

// The mascot's frame in points and the stills' pixels per point.
constexpr double side = 120;
constexpr double stillScale = 2;
// Room above, beside and below the frame for hops, props and the outline.
constexpr platform::EdgeInsets room{.top = 54, .leading = 30, .bottom = 18, .trailing = 30};

// The index wraps around, so a trait with fewer cases than there are flavors starts over: with 3
// cases, index 4 gives case 1. The enum needs at least one case, since the remainder is taken by
// its count.
template <typename E>
E nth(std::size_t i) {
    const auto& all = allCases<E>();
    return all[i % all.size()];
}

PlumiDay sample(const std::string& key, PlumiBase base, PlumiTraits traits, std::int64_t rests) {
    return PlumiDay(key, base, traits, rests, 0, PlumiDay::currentSpriteVersion);
}

// Spreads the traits over the flavors by index. `i` picks the base without wrapping, so it must be
// below the number of bases, while the other traits wrap through nth and the cheeks alternate:
// blush at even indices, freckles at odd ones.
PlumiDay flavorDay(std::size_t i, std::int64_t rests) {
    const PlumiBase base = allCases<PlumiBase>()[i];
    const PlumiTraits traits{
        .personality = nth<PlumiPersonality>(i),
        .eyes = nth<PlumiTraits::Eyes>(i),
        .mouth = nth<PlumiTraits::Mouth>(i),
        .cheeks = i % 2 == 1 ? PlumiTraits::Cheeks::freckles : PlumiTraits::Cheeks::blush,
        .accessory = nth<Accessory>(i),
        .keepsake = nth<Keepsake>(i),
    };
    // The rest count is not part of the key, so the flavor and clump stills of one base share key
    // and traits and differ in rests alone.
    return sample("ref-" + std::string(rawValue(base)), base, traits, rests);
}

// The default of 6 rests is also the last of the stage stills; the gesture, face and posed stills
// rely on it.
PlumiDay yuzuDay(std::int64_t rests = 6) {
    return sample("ref-yuzu", PlumiBase::yuzu,
                  {PlumiPersonality::playful, PlumiTraits::Eyes::round, PlumiTraits::Mouth::cat,
                   PlumiTraits::Cheeks::blush, Accessory::starClip, Keepsake::crane},
                  rests);
}

// Everything but the accessory and the keepsake is held fixed, so the hug stills differ from one
// another in the keepsake alone.
PlumiDay ramuneDay(Accessory accessory, Keepsake keepsake) {
    return sample("ref-ramune", PlumiBase::ramune,
                  {PlumiPersonality::dreamy, PlumiTraits::Eyes::round, PlumiTraits::Mouth::cat,
                   PlumiTraits::Cheeks::blush, accessory, keepsake},
                  6);
}

// Picks the face that goes with a gesture's still. A gesture not listed here falls to the content
// face, and because of the default the compiler gives no hint when a new one is added.
PlumiPose::Face gestureFace(PlumiGesture g) {
    switch (g) {
        case PlumiGesture::wave:
        case PlumiGesture::hop:
        case PlumiGesture::giggle:
        case PlumiGesture::spin: return PlumiPose::Face::of(PlumiExpression::happy);
        case PlumiGesture::boop:
        case PlumiGesture::flop: return PlumiPose::Face::of(PlumiExpression::surprised);
        case PlumiGesture::okay: return PlumiPose::Face::of(PlumiExpression::wink);
        case PlumiGesture::dizzy: return PlumiPose::Face::dizzy();
        default: return PlumiPose::Face::of(PlumiExpression::content);
    }
}

// An expression face goes by the expression's own raw value, the others by their kind. There is no
// default case, so a compiler can warn about a kind that was added but not named here.
std::string faceName(const PlumiPose::Face& face) {
    switch (face.kind) {
        case PlumiPose::Face::Kind::expression: return std::string(rawValue(face.expression));
        case PlumiPose::Face::Kind::blink: return "blink";
        case PlumiPose::Face::Kind::resting: return "resting";
        case PlumiPose::Face::Kind::calm: return "calm";
        case PlumiPose::Face::Kind::dizzy: return "dizzy";
    }
    // Reached just when the kind holds a value outside the listed ones.
    return "";
}

}  // namespace

// The order of the calls below is the order of rendering and of the manifest's entries.
std::vector<ReferenceCase> referenceCases() {
    std::vector<ReferenceCase> cases;
    const PlumiPose rest;
    auto add = [&](std::string name, PlumiDay day, PlumiPose pose) {
        cases.push_back({std::move(name), std::move(day), pose});
    };
    const auto& bases = allCases<PlumiBase>();
    // Two stills per flavor: the same mascot with 6 rests and with none.
    for (std::size_t i = 0; i < bases.size(); ++i) {
        const std::string raw(rawValue(bases[i]));
        add("flavor-" + raw, flavorDay(i, 6), rest);
        add("clump-" + raw, flavorDay(i, 0), rest);
    }
    // Seven stills, stage-0 to stage-6, where nothing but the rest count changes.
    for (int rests = 0; rests <= 6; ++rests) add("stage-" + std::to_string(rests), yuzuDay(rests), rest);
    for (PlumiGesture g : allCases<PlumiGesture>()) {
        PlumiPose pose;
        pose.gesture = g;
        // A still shows a single moment, so the gesture is frozen at the progress that peak gives
        // for it.
        pose.progress = peak(g);
        pose.face = gestureFace(g);
        add("gesture-" + std::string(rawValue(g)), yuzuDay(), pose);
    }
    for (PlumiExpression e : allCases<PlumiExpression>()) {
        PlumiPose pose;
        pose.face = PlumiPose::Face::of(e);
        add("face-" + std::string(rawValue(e)), yuzuDay(), pose);
    }
    // Starts from a fresh default pose on each call, so a change made for one case cannot leak
    // into the next.
    auto posed = [&](const std::string& name, auto change) {
        PlumiPose pose;
        change(pose);
        add(name, yuzuDay(), pose);
    };
    posed("face-dizzy", [](PlumiPose& p) { p.face = PlumiPose::Face::dizzy(); });
    posed("face-blink", [](PlumiPose& p) { p.face = PlumiPose::Face::blink(); });
    posed("face-resting", [](PlumiPose& p) {
        p.face = PlumiPose::Face::resting();
        p.zzz = 0.3;
    });
    posed("look", [](PlumiPose& p) {
        p.look = 1.0;
        p.lookY = -0.8;
        p.lean = 0.6;
        p.turn = {0.5, -0.4};
    });
    posed("gazing", [](PlumiPose& p) {
        p.breathe = 0.2;
        p.look = -1.1;
        p.lookY = -0.9;
        p.lean = -0.6;
        p.turn = {-1.0, -0.8};
    });
    posed("tall", [](PlumiPose& p) { p.tall = 1.0; });
    posed("puff", [](PlumiPose& p) {
        p.face = PlumiPose::Face::calm();
        p.puff = 1.0;
    });
    // Sets its progress by hand instead of asking peak, and adds sparkles and a heart, which puts
    // both optional keys into this entry.
    posed("celebrate", [](PlumiPose& p) {
        p.gesture = PlumiGesture::hop;
        p.progress = 0.45;
        p.sparkles = 0.3;
        p.heart = 0.5;
    });
    posed("humming", [](PlumiPose& p) {
        p.face = PlumiPose::Face::calm();
        p.hug = true;
        p.hum = 0.3;
    });
    PlumiPose hug;
    hug.hug = true;
    for (Keepsake k : {Keepsake::plant, Keepsake::pencil, Keepsake::dango, Keepsake::balloon})
        add("hug-" + std::string(rawValue(k)), ramuneDay(Accessory::bow, k), hug);
    // The two mask stills share one mascot; `showEyes` is the single difference between their
    // poses.
    PlumiPose lifted;
    lifted.showEyes = true;
    add("mask-down", ramuneDay(Accessory::sleepMask, Keepsake::tea), rest);
    add("mask-lifted", ramuneDay(Accessory::sleepMask, Keepsake::tea), lifted);
    // Repeats the look and turn of the "look" case but leaves lookY and lean at their defaults.
    PlumiPose turned;
    turned.look = 1.0;
    turned.turn = {0.5, -0.4};
    add("bandage-turned",
        sample("ref-peach", PlumiBase::peach,
               {PlumiPersonality::shy, PlumiTraits::Eyes::bean, PlumiTraits::Mouth::smile,
                PlumiTraits::Cheeks::freckles, Accessory::bandage, Keepsake::heart},
               6),
        turned);
    return cases;
}

// Flattens a pose into plain values, with the turn split into turnX and turnY.
Json poseJSON(const PlumiPose& pose) {
    Json out{
        {"face", faceName(pose.face)},
        {"breathe", json::number(pose.breathe)},
        {"puff", json::number(pose.puff)},
        {"tall", json::number(pose.tall)},
        {"look", json::number(pose.look)},
        {"lookY", json::number(pose.lookY)},
        {"lean", json::number(pose.lean)},
        {"progress", json::number(pose.progress)},
        {"turnX", json::number(pose.turn.dx)},
        {"turnY", json::number(pose.turn.dy)},
        {"gesture", std::string(rawValue(pose.gesture))},
        {"hug", pose.hug},
        {"showEyes", pose.showEyes},
    };
    // These four are optional and are written just when set, so a reader must take a missing key
    // as unset rather than as 0.
    if (pose.hum) out["hum"] = json::number(*pose.hum);
    if (pose.zzz) out["zzz"] = json::number(*pose.zzz);
    if (pose.sparkles) out["sparkles"] = json::number(*pose.sparkles);
    if (pose.heart) out["heart"] = json::number(*pose.heart);
    return out;
}

// The traits sit flat beside the name as raw values, while the pose stays an object of its own.
Json caseJSON(const ReferenceCase& c) {
    const PlumiTraits& t = c.day.traits;
    return Json{
        {"name", c.name},
        {"base", std::string(rawValue(c.day.base))},
        {"rests", c.day.rests},
        {"personality", std::string(rawValue(t.personality))},
        {"eyes", std::string(rawValue(t.eyes))},
        {"mouth", std::string(rawValue(t.mouth))},
        {"cheeks", std::string(rawValue(t.cheeks))},
        {"accessory", std::string(rawValue(t.accessory))},
        {"keepsake", std::string(rawValue(t.keepsake))},
        {"pose", poseJSON(c.pose)},
    };
}

void references(const fs::path& folder, StillOutput& output, platform::ViewResources& resources) {
    // The frame plus its padding: 120 + 30 + 30 = 180 wide and 120 + 54 + 18 = 192 high, so 360 by
    // 384 pixels at scale 2. The view below is padded by the same `room`, which keeps the two in
    // step.
    const platform::Size size{side + room.leading + room.trailing, side + room.top + room.bottom};
    Json cases = Json::array();
    for (const ReferenceCase& c : referenceCases()) {
        const platform::View still = platform::View(PlumiStill(c.day, c.pose))
                                         .frame(platform::FrameSpec{side, side})
                                         .padding(room)
                                         .environment(plumiStickerKey, true);
        // The default Time is passed for each still, so the drawing is not tied to the moment of
        // the run.
        const platform::Image image = platform::render(still, size, stillScale, Time{}, {}, &resources);
        std::string error;
        // The manifest lists only what the site can load.
        if (!image.writePNG(folder / (c.name + ".png"), &error)) {
            output.couldNotWrite(c.name + ".png", error);
            // Goes on with the next case, so one failed file costs its own entry and nothing else.
            continue;
        }
        cases.push_back(caseJSON(c));
    }
    // Written after the loop, once the entries are known. If no still could be written, the
    // manifest still appears, with an empty list of cases.
    writeText(pretty(Json{{"side", json::number(side)}, {"scale", json::number(stillScale)}, {"cases", cases}}),
              folder / "index.json", output);
    // Counts manifest entries, so the number drops below the number of cases when a still failed.
    output.say(std::to_string(cases.size()) + " reference stills");
}

}  // namespace plumi::WebAssets
