/*
 * Supplies the body silhouettes as vector path text, in two compile-time tables that differ in
 * their key. Shapes that have an ArtPath id are listed under it with a name, while the other
 * flavours are listed directly under their PlumiBase. outlinePathLiterals and ownShapeLiterals
 * expose the two tables separately, so a reader that wants every silhouette has to consult both.
 * Nothing is parsed here.
 */
#include "Tamboro/Plumi/PlumiPaths.hpp"

#include <array>
#include <utility>

// Body outlines: each a closed chain of cubic curves that starts on the left
// side, runs clockwise over the top and back along the bottom, and stands on
// y = 225 in the art box.
namespace plumi::SoftPlumi {
namespace {

// Each outline has the same seven curves: up to the left shoulder, to the top, down to the right
// shoulder, to the right side, round to the bottom, along it, and back to the start. The bottom is
// a straight line written as a cubic, with both control points at its own height. The control
// points beside the top decide its form: level with it they give a smooth dome (vanillaShape, all
// at y = 87), below it a peak (strawberryShape, 81 and 81.5 under a top at 76), above it a dip
// (peachShape, 81 over 87.5).
constexpr std::array outlines{
    ArtPathLiteral{ArtPath::vanillaShape, "vanillaShape",
                   "M42 166C42 142.5 51.5 122.5 67.5 108.5C84 95 107 87 135 87C163 87 186 95 202.5 108.5C218.5 122.5 "
                   "228 142.5 228 166C228 201.5 215 225 196 225C155.5 225 114.5 225 74 225C55 225 42 201.5 42 166Z"},
    ArtPathLiteral{ArtPath::taroShape, "taroShape",
                   "M42 160C42 139 51 121 66.5 108C81.5 95 103 87 127 87C159.5 87 184.5 94.5 201.5 108.5C219 122.5 228 "
                   "143.5 228 170C228 203 214.5 225 194 225C154 225 114 225 74 225C55 225 42 199 42 160Z"},
    ArtPathLiteral{ArtPath::matchaShape, "matchaShape",
                   "M41 168C41 140 48 120 63.5 106.5C78.5 93.5 102 87 134 87C166.5 87 190 93.5 205.5 106.5C220.5 120 "
                   "228 140 228 168C228 204.5 217.5 225 199 225C156 225 113 225 70 225C51.5 225 41 204.5 41 168Z"},
    ArtPathLiteral{ArtPath::strawberryShape, "strawberryShape",
                   "M45 170C45 144.5 56 123.5 73 108C89.5 92 112.5 81 137 76C162 81.5 184.5 92 201 108C217.5 124 228 "
                   "145 228 172C228 204 215 225 196 225C156 225 116 225 76 225C57.5 225 45 203 45 170Z"},
    ArtPathLiteral{ArtPath::hojichaShape, "hojichaShape",
                   "M40 172C40 149.5 49 131.5 65 119.5C81.5 107 105 100 134 100C163.5 100 187 107 203.5 119.5C220 "
                   "131.5 229 149.5 229 172C229 204 216.5 225 198 225C156 225 114 225 72 225C53 225 40 204 40 172Z"},
    ArtPathLiteral{
        ArtPath::kinakoShape, "kinakoShape",
        "M38 172C38 152 46.5 136.5 63 126C79.5 115.5 103.5 110 134 110C165 110 189.5 115.5 206 126C222.5 136.5 231 152 "
        "231 172C231 202.5 218 225 200 225C156.5 225 113.5 225 70 225C51.5 225 38 202.5 38 172Z"},
    ArtPathLiteral{ArtPath::azukiShape, "azukiShape",
                   "M42 160C42 138.5 52 119.5 69 106C85.5 92.5 109 84 135 84C161 84 184.5 92.5 201 106C218 119.5 228 "
                   "138.5 228 160C228 197.5 213 225 192 225C154 225 116 225 78 225C57 225 42 197.5 42 160Z"},
    ArtPathLiteral{ArtPath::peachShape, "peachShape",
                   "M40 166C40 141.5 49.5 119 65.5 103.5C82 88.5 105.5 81 134 87.5C162.5 81 186 88.5 202.5 103.5C218.5 "
                   "119 228 141.5 228 166C228 202 214.5 226 194 226C154 226 114 226 74 226C53.5 226 40 202 40 166Z"},
};

// These follow the same seven-curve layout, and each base occurs once. The pair type is spelled
// out in every entry because std::array deduces its element type from them and needs them all
// alike. Heights differ between shapes, so take the extent from the path itself: isobe spans y =
// 94 to 225, coconut 89 to 230.
constexpr std::array ownOutlines{
    std::pair<PlumiBase, std::string_view>{
        PlumiBase::isobe,
        "M39 164C39 139 45.5 121.5 61 110C76 99 100 94 134 94C168 94 192 99 207 110C222.5 121.5 229 139 229 164C229 "
        "206.5 221 225 202 225C156.5 225 111.5 225 66 225C47 225 39 206.5 39 164Z"},
    std::pair<PlumiBase, std::string_view>{
        PlumiBase::pandan,
        "M45 168C45 143 56 122 72 106C88 89.5 109.5 78 131 72C158 80 182.5 90.5 200 106C217.5 122 228 143 228 172C228 "
        "204 215 225 196 225C156 225 116 225 76 225C57.5 225 45 202 45 168Z"},
    std::pair<PlumiBase, std::string_view>{
        PlumiBase::coconut,
        "M36 160C36 140 47 122.5 64.5 109.5C82 97 106.5 89 134 89C161.5 89 186 97 203.5 109.5C221 122.5 232 140 232 "
        "160C232 199 211 230 184 230C150.5 230 117.5 230 84 230C57 230 36 199 36 160Z"},
    std::pair<PlumiBase, std::string_view>{
        PlumiBase::mango,
        "M41 162C41 139 50.5 119 65 104C79.5 89 99.5 79.5 121 77C156 80.5 183.5 88.5 202.5 103C221 117 231 137.5 231 "
        "166C231 202 218 226 198 226C157.5 226 116.5 226 76 226C55 226 41 200.5 41 162Z"},
    std::pair<PlumiBase, std::string_view>{
        PlumiBase::blueberry,
        "M40 162C40 140 50.5 119 67.5 104C84.5 89.5 108.5 81.5 136 86C163.5 81.5 187.5 89.5 204.5 104C221.5 119 232 "
        "140 232 162C232 200.5 217.5 226 196 226C156.5 226 117.5 226 78 226C55 226 40 200.5 40 162Z"},
    std::pair<PlumiBase, std::string_view>{
        PlumiBase::ramune,
        "M42 172C42 146 52.5 124.5 69.5 108.5C86.5 92 109.5 81.5 135 78C160.5 81.5 183.5 92 200.5 108.5C217.5 124.5 "
        "228 146 228 172C228 204 214.5 225 194 225C154.5 225 115.5 225 76 225C55.5 225 42 204 42 172Z"},
    std::pair<PlumiBase, std::string_view>{
        PlumiBase::sakura,
        "M40 160C40 138 50 120 67.5 107C85 94.5 110 87 140 87C166.5 87 188.5 95 204 109.5C219 123.5 228 143.5 228 "
        "168C228 201 214.5 225 196 225C154.5 225 113.5 225 72 225C53.5 225 40 197.5 40 160Z"},
};

}  // namespace

// Covers the shapes with an ArtPath id; the span stays valid, as the array is static.
std::span<const ArtPathLiteral> outlinePathLiterals() { return outlines; }

// Covers the bases keyed by PlumiBase, whose path is the second member of the pair; it is static
// as well.
std::span<const std::pair<PlumiBase, std::string_view>> ownShapeLiterals() { return ownOutlines; }

}  // namespace plumi::SoftPlumi
