/*
 * Supplies the shapes of hats, accessories, keepsakes, props and music notes as vector path text,
 * keyed by ArtPath id. It is all compile-time data that itemPathLiterals exposes as one read-only
 * span; nothing is parsed or placed here. The entries use several coordinate frames, so whoever
 * draws one has to apply the matching origin first: the middle tip of crown at (0, -25) lands on
 * (133, 68) once moved to the hat origin. Many objects are split into a body and its details,
 * which line up only when drawn with the same origin and scale.
 */
#include "Tamboro/Plumi/PlumiPaths.hpp"

#include <array>

// Worn and carried items and props. Hats are local to (133, 93), side
// accessories to (180, 99), the headphone band and the headset to (133, 150);
// face-worn pieces and the keyboard sit in the art-box frame; keepsakes and
// props are local to their anchors.
namespace plumi::SoftPlumi {
namespace {

// Parts that meet repeat numbers, so change them together. keyboardFront shares the bottom edge of
// keyboard and cuts its slanted sides at y = 230: the left one runs from (84, 211) to (78, 231),
// giving x = 78 + 6 / 20 = 78.3. noteBeam joins the stem tops at (5.5, -22) and (19.5, -25), and
// balloonString starts on the base of balloonKnot at y = -118. A minus sign also separates
// numbers, as in 22-62. Adjacent string pieces join with nothing between them, so a break between
// two numbers needs its space: without it, 84 and 211 become 84211.
constexpr std::array literals{
    ArtPathLiteral{ArtPath::keyboard, "keyboard",
                   "M92 206H178C183 206 185 208 186 211L192 231C193 235 191 237 187 237H83C79 237 77 235 78 231L84 "
                   "211C85 208 87 206 92 206Z"},
    ArtPathLiteral{ArtPath::keyboardFront, "keyboardFront",
                   "M78.3 230H191.7L192 231C193 235 191 237 187 237H83C79 237 77 235 78 231Z"},
    ArtPathLiteral{ArtPath::headsetArm, "headsetArm", "M-82 9C-80 22-62 29-31 28"},
    ArtPathLiteral{ArtPath::arrow, "arrow", "M0 0L0 17L4 13.2L7 20.2L9.6 19L6.7 12.3L12.6 12.3Z"},

    ArtPathLiteral{ArtPath::beanieTop, "beanieTop", "M-32 6C-32-14-17-28 0.5-28C18-28 33-14 33 6Z"},
    ArtPathLiteral{ArtPath::beanieRibs, "beanieRibs", "M-20-1Q-18-14-10-22M0.5-1V-24M19-1Q17-14 9-22"},
    ArtPathLiteral{ArtPath::strawCrown, "strawCrown", "M-27 1C-27-12-24-26 1-26C26-26 29-12 29 1Z"},
    ArtPathLiteral{ArtPath::strawBand, "strawBand", "M-26-2Q1 6 28-2"},
    ArtPathLiteral{ArtPath::crown, "crown", "M-24 8L-29-14L-19-4L-14.5-20L-7-6L0-25L7-6L14.5-20L19-4L29-14L24 8Z"},
    ArtPathLiteral{ArtPath::crownBase, "crownBase", "M-22 7H22"},
    ArtPathLiteral{ArtPath::haloShine, "haloShine", "M-18-49.5Q0-53.5 18-49.5"},
    ArtPathLiteral{
        ArtPath::bow, "bow",
        "M0 0C-5-9-18-13-22-8C-25-3-22 8-16 10C-11 11-5 6 0 0ZM0 0C5-9 18-13 22-8C25-3 22 8 16 10C11 11 5 6 0 0Z"},
    ArtPathLiteral{ArtPath::sproutStem, "sproutStem", "M1 9C0 2 3-10 1.5-19"},
    ArtPathLiteral{ArtPath::sproutLeafA, "sproutLeafA", "M1-8C-6-3-18-8-21-23C-10-26-2-19 1-8Z"},
    ArtPathLiteral{ArtPath::sproutLeafB, "sproutLeafB", "M2-12C9-7 22-13 26-28C15-31 4-25 2-12Z"},
    ArtPathLiteral{ArtPath::beretTop, "beretTop",
                   "M-27 2C-27-12-12-19 2-19C16-19 27-12 27 0C27 5 22 6 0 6C-20 6-27 6-27 2Z"},
    ArtPathLiteral{ArtPath::beretBand, "beretBand", "M-21 5Q0 11 20 5"},
    ArtPathLiteral{ArtPath::beretStem, "beretStem", "M3-17Q2-21 5-24"},
    ArtPathLiteral{ArtPath::starClip, "starClip",
                   "M-5.3-5.8L-1.2-16.1Q0-19 1.2-16.1L16.4-5Q19.5-4.8 17.1-2.8L11.3 15Q12 18.1 9.4 16.4L-9.4 16.4"
                   "Q-12 18.1-11.3 15L-17.1-2.8Q-19.5-4.8-16.4-5Z"},
    ArtPathLiteral{ArtPath::starPin, "starPin", "M-15 7L-28 15"},
    ArtPathLiteral{ArtPath::partyHat, "partyHat",
                   "M-20 2L-2-46C-1-48.5 1-48.5 2-46L20 2C20 5 15 5.5 0 5.5C-15 5.5-20 5-20 2Z"},
    ArtPathLiteral{ArtPath::partyHatStripes, "partyHatStripes",
                   "M-5.8-36L2.8-44L4.6-39L-7.6-31ZM-11.8-20L8.8-28L10.6-23L-13.6-15ZM-17.4-4L15.1-11L16.9-6L-19-1Z"},
    ArtPathLiteral{ArtPath::headphoneBand, "headphoneBand", "M-83-14C-83-50-45-63 0-63C45-63 83-50 83-14"},
    ArtPathLiteral{ArtPath::glassesBridge, "glassesBridge", "M117 150Q133 145 149 150M89 150L75 147M177 150L191 147"},
    ArtPathLiteral{
        ArtPath::scarfBand, "scarfBand",
        "M84 187C110 197 156 197 183 186C185 194 184 202 182 206C156 213 110 213 85 206C83 201 83 194 84 187Z"},
    ArtPathLiteral{
        ArtPath::scarfTail, "scarfTail",
        "M168 203C173 204 178 204 183 202C184 210 184 218 182 226C177 226 172 225 167 223C168 216 167 209 168 203Z"},
    ArtPathLiteral{
        ArtPath::sleepMask, "sleepMask",
        "M92 152C92 142 105 138.5 118 140C126 141 130 144 133 144C136 144 140 141 148 140C161 138.5 174 142 174 152"
        "C174 161 165 167 150 166C141 165 137 160 133 160C129 160 125 165 116 166C101 167 92 161 92 152Z"},
    ArtPathLiteral{ArtPath::sleepMaskStrap, "sleepMaskStrap", "M53 153Q72 150 92 151M174 151Q194 150 215 153"},
    ArtPathLiteral{ArtPath::sleepMaskStitches, "sleepMaskStitches",
                   "M102 152Q111 159 120 152M146 152Q155 159 164 152M111 156V159M155 156V159"},

    ArtPathLiteral{ArtPath::bookCover, "bookCover",
                   "M-28-9C-18-13.5-6-12 0-8C6-12 18-13.5 28-9V18C18 14 6 16 0 22C-6 16-18 14-28 18Z"},
    ArtPathLiteral{ArtPath::bookPages, "bookPages",
                   "M-23-6C-14-10-5-8-1-4V15C-6 11-14 10-23 12ZM1-4C5-8 14-10 23-6V12C14 10 6 11 1 15Z"},
    ArtPathLiteral{ArtPath::bookLines, "bookLines",
                   "M-17 0Q-11-3-5-0.5M-17 8Q-11 5-5 7.5M6-0.5Q12-3 18 0M6 7.5Q12 5 18 8"},
    ArtPathLiteral{ArtPath::teaCup, "teaCup", "M-21-13H20C20 5 12 19-0.5 19C-13 19-21 5-21-13Z"},
    ArtPathLiteral{ArtPath::teaHandle, "teaHandle", "M17-7C36-9 36 12 15 11"},
    ArtPathLiteral{ArtPath::heart, "heart",
                   "M0-9C-5-19-22.7-20-22.7-5C-22.7 8-8 14 0 19C8 14 22.7 8 22.7-5C22.7-20 5-19 0-9Z"},
    ArtPathLiteral{ArtPath::heartShine, "heartShine", "M-17.6-2Q-17.6-8-14-11"},
    ArtPathLiteral{ArtPath::plantPot, "plantPot", "M-16-1H17L13 20C12.7 21.5 12 22 10 22H-9C-11 22-11.7 21.5-12 20Z"},
    ArtPathLiteral{ArtPath::plantStem, "plantStem", "M0-2V-26"},
    ArtPathLiteral{ArtPath::plantLeafA, "plantLeafA", "M0-11C-8-10-19-18-20.5-32C-8-31-1-22 0-11Z"},
    ArtPathLiteral{ArtPath::plantLeafB, "plantLeafB", "M0-17.6C9-16 21-22 23-36C10-36 2-29 0-17.6Z"},
    ArtPathLiteral{ArtPath::craneBody, "craneBody", "M-30-13L-9-1L-2-22L5-1L21-22L31-12L14 7L0 23L-13 7Z"},
    ArtPathLiteral{ArtPath::craneLight, "craneLight", "M-9-1L-2-19V-1ZM0 23L9 6.5L-1 5Z"},
    ArtPathLiteral{ArtPath::craneHead, "craneHead", "M17 1L21-22L28-13L22-11Z"},
    ArtPathLiteral{ArtPath::pencilTip, "pencilTip", "M-5 22H6L0.5 33Z"},
    ArtPathLiteral{ArtPath::pencilLead, "pencilLead", "M-1.5 29H2.5L0.5 33Z"},
    ArtPathLiteral{ArtPath::lanternHandle, "lanternHandle", "M-8-16C-8-28-4-32 0-32C4-32 8-28 8-16"},
    ArtPathLiteral{ArtPath::lanternBands, "lanternBands", "M-14-17H14M-14 22H14"},
    ArtPathLiteral{ArtPath::dangoStick, "dangoStick", "M0 34V-44"},
    ArtPathLiteral{
        ArtPath::onigiri, "onigiri",
        "M0-23C6-23 9-18 13-11C18-3 25 7 25 13C25 20 19 21 0 21C-19 21-25 20-25 13C-25 7-18-3-13-11C-9-18-6-23 0-23Z"},
    ArtPathLiteral{ArtPath::daruma, "daruma",
                   "M0-22C14-22 22-12 22 2C22 14 14 21 0 21C-14 21-22 14-22 2C-22-12-14-22 0-22Z"},
    ArtPathLiteral{ArtPath::darumaBelly, "darumaBelly", "M-8 10Q0 14 8 10"},
    ArtPathLiteral{ArtPath::darumaShine, "darumaShine", "M-15-8Q-16.3-2-15.5 4"},
    ArtPathLiteral{ArtPath::balloon, "balloon",
                   "M66-177C80-177 90-166 90-152C90-137 78-124 66-123C54-124 42-137 42-152C42-166 52-177 66-177Z"},
    ArtPathLiteral{ArtPath::balloonKnot, "balloonKnot", "M66-124L69.5-118H62.5Z"},
    ArtPathLiteral{ArtPath::balloonString, "balloonString", "M66-118C58-95 70-75 56-55C46-40 42-30 38-22"},
    ArtPathLiteral{ArtPath::balloonShine, "balloonShine", "M51-158Q52-166 58-169"},

    ArtPathLiteral{ArtPath::noteFlag, "noteFlag", "M5.5-1V-22C8-18 16-17 16-11"},
    ArtPathLiteral{ArtPath::noteStems, "noteStems", "M5.5-1V-22M19.5-4V-25"},
    ArtPathLiteral{ArtPath::noteBeam, "noteBeam", "M5.5-22L19.5-25"},
};

}  // namespace

// The array's length is deduced from its initializers, so a new entry joins the span without a
// count to update, provided it is an ArtPathLiteral like the rest. The table is constant and has
// static storage: callers may keep the span, and entries stay in the order written. Each id occurs
// once, so a search by id has at most one match and does not depend on that order; a second entry
// for an id would end that.
std::span<const ArtPathLiteral> itemPathLiterals() { return literals; }

}  // namespace plumi::SoftPlumi
