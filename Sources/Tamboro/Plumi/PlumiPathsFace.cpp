/*
 * Supplies the eye, brow and mouth shapes as vector path text, each paired with its ArtPath id and
 * name. The table is fixed at compile time, and facePathLiterals hands out a view of it without
 * parsing or copying. Turning the text into something drawable is left to whoever reads the span.
 */
#include "Tamboro/Plumi/PlumiPaths.hpp"

#include <array>

// The face: eyes on the line y = 153 with centres at x = 103 and 163, the
// mouth centred on x = 133 from y = 168.
namespace plumi::SoftPlumi {
namespace {

// Paired features keep both sides in one string, the second M starting the right-hand one; winkEye
// is that second half of sleepyEyes. droopyBowl and droopyLid are centred on x = 0 instead, so
// they need moving into place. A Q curve stops short of its control point: smileMouth bottoms out
// at y = (170 + 2 * 180 + 170) / 4 = 175.
constexpr std::array literals{
    ArtPathLiteral{ArtPath::sleepyEyes, "sleepyEyes", "M94 153Q103 160 112 153M154 153Q163 160 172 153"},
    ArtPathLiteral{ArtPath::sleepyLashes, "sleepyLashes", "M94 153L91 150M172 153L175 150"},
    ArtPathLiteral{ArtPath::smilingEyes, "smilingEyes", "M94 155Q103 140 112 155M154 155Q163 140 172 155"},
    ArtPathLiteral{ArtPath::almondEyes, "almondEyes",
                   "M96 153C99 147.5 107 147.5 110 152C107 157 99 157 96 153ZM170 153C167 147.5 159 147.5 156 152C159 "
                   "157 167 157 170 153Z"},
    ArtPathLiteral{ArtPath::blinkEyes, "blinkEyes", "M95 154H111M155 154H171"},
    ArtPathLiteral{ArtPath::curiousBrows, "curiousBrows", "M96 138Q104 131 112 136M155 135Q163 128.5 171 134"},
    ArtPathLiteral{ArtPath::focusedBrows, "focusedBrows", "M95 140Q103 140.5 111 143M155 143Q163 140.5 171 140"},
    ArtPathLiteral{ArtPath::winkEye, "winkEye", "M154 153Q163 160 172 153"},
    ArtPathLiteral{ArtPath::droopyBowl, "droopyBowl", "M-6.5 0C-6.5 10 6.5 10 6.5 0Z"},
    ArtPathLiteral{ArtPath::droopyLid, "droopyLid", "M-8 0H8"},
    ArtPathLiteral{ArtPath::smileMouth, "smileMouth", "M125 170Q133 180 141 170"},
    ArtPathLiteral{ArtPath::catMouth, "catMouth", "M121 171Q127 180 133 172Q139 180 145 171"},
    ArtPathLiteral{ArtPath::flatMouth, "flatMouth", "M127 172H139"},
    ArtPathLiteral{ArtPath::wavyMouth, "wavyMouth", "M123 172Q126.3 167 129.7 172Q133 177 136.3 172Q139.7 167 143 171"},
    ArtPathLiteral{ArtPath::happyMouth, "happyMouth",
                   "M123 169Q133 172 143 169C143 176.5 138.5 181 133 181C127.5 181 123 176.5 123 169Z"},
    ArtPathLiteral{ArtPath::happyTongue, "happyTongue", "M127 178Q133 174 139 178"},
};

}  // namespace

// The array has static storage, so the span stays valid after the call.
std::span<const ArtPathLiteral> facePathLiterals() { return literals; }

}  // namespace plumi::SoftPlumi
