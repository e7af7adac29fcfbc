#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string_view>

#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "Platform/Color.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/Paint.hpp"
#include "Platform/Path.hpp"

namespace plumi::SoftPlumi {

// Every fixed shape of the mascot, stored as SVG path data and parsed once on
// first use. Units are those of the 270-unit art box; a shape is either in
// the art-box frame (where it sits on a body standing on y = 225) or local to
// an anchor the drawer moves to. Closed shapes are filled, open ones stroked.
enum class ArtPath : std::uint8_t {
    // Body outlines shared by several flavors.
    vanillaShape,
    taroShape,
    matchaShape,
    strawberryShape,
    hojichaShape,
    kinakoShape,
    azukiShape,
    peachShape,
    // Body shading.
    swoosh,
    glint,
    // Paws (local, pointing along +x).
    bean,
    beanShade,
    // Flavor textures.
    pandanCrease,
    cocoaSwirl,
    thaiTeaRibbon,
    mitarashiGlaze,
    mitarashiShine,
    kuriNut,
    kuriBase,
    imoSkin,
    imoEdge,
    sesameSeed,
    nori,
    noriSheen,
    hanamiPink,
    hanamiGreen,
    sakuraLeaf,
    sakuraRib,
    sakuraVeins,
    // Face (eye line y = 153).
    sleepyEyes,
    sleepyLashes,
    smilingEyes,
    almondEyes,
    blinkEyes,
    curiousBrows,
    focusedBrows,
    winkEye,
    droopyBowl,
    droopyLid,
    smileMouth,
    catMouth,
    flatMouth,
    wavyMouth,
    happyMouth,
    happyTongue,
    // Keyboard, headset and pointer.
    keyboard,
    keyboardFront,
    headsetArm,
    arrow,
    // Accessories.
    beanieTop,
    beanieRibs,
    strawCrown,
    strawBand,
    crown,
    crownBase,
    haloShine,
    bow,
    sproutStem,
    sproutLeafA,
    sproutLeafB,
    beretTop,
    beretBand,
    beretStem,
    starClip,
    starPin,
    partyHat,
    partyHatStripes,
    headphoneBand,
    glassesBridge,
    scarfBand,
    scarfTail,
    sleepMask,
    sleepMaskStrap,
    sleepMaskStitches,
    // Keepsakes (local to the keepsake anchor).
    bookCover,
    bookPages,
    bookLines,
    teaCup,
    teaHandle,
    heart,
    heartShine,
    plantPot,
    plantStem,
    plantLeafA,
    plantLeafB,
    craneBody,
    craneLight,
    craneHead,
    pencilTip,
    pencilLead,
    lanternHandle,
    lanternBands,
    dangoStick,
    onigiri,
    daruma,
    darumaBelly,
    darumaShine,
    balloon,
    balloonKnot,
    balloonString,
    balloonShine,
    // Props.
    noteFlag,
    noteStems,
    noteBeam,
};

inline constexpr int artPathCount = static_cast<int>(ArtPath::noteBeam) + 1;

struct ArtPathLiteral {
    ArtPath id;
    std::string_view name;
    std::string_view data;
};

// The literals, by group; together they hold every ArtPath once.
std::span<const ArtPathLiteral> outlinePathLiterals();
std::span<const ArtPathLiteral> bodyPathLiterals();
std::span<const ArtPathLiteral> facePathLiterals();
std::span<const ArtPathLiteral> itemPathLiterals();

std::string_view artPathName(ArtPath id);
std::string_view artPathData(ArtPath id);
// Parsed on first use (once, whichever thread comes first) and kept.
const platform::Path& artPath(ArtPath id);

// SVG path data as a drawable path.
platform::Path parseArtPath(std::string_view data);

// The body outline of every flavor. Fifteen distinct outlines: the eight
// named ones above serve several flavors, seven flavors have their own.
const std::map<PlumiBase, platform::Path>& shapes();
// The own outline literals of the seven flavors that share none.
std::span<const std::pair<PlumiBase, std::string_view>> ownShapeLiterals();

// The keepsake heart, also the floating heart prop.
inline const platform::Path& heartPath() { return artPath(ArtPath::heart); }

// Fixed data that goes with the paths.
std::span<const platform::Point> speckles();
// Turn by -28 degrees, then move to (181, 165): where the bandage sits.
const platform::Transform& bandageSpot();
// Scale by 1.05, then move 8 units down: the daruma's place in its frame.
const platform::Transform& darumaSpot();
// A turn by 12 degrees.
const platform::Transform& dangoTilt();

struct DangoBall {
    platform::Rect rect;
    std::uint32_t color = 0;
};
// Bottom (green), middle (white), top (pink).
std::span<const DangoBall> dangoBalls();

// The soft dark rim under every item: default ink at half opacity, stroked
// 6 wide with round caps and joins.
const platform::Color& itemRim();
const platform::StrokeStyle& itemRimStyle();

}  // namespace plumi::SoftPlumi
