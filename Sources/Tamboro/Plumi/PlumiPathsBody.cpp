/*
 * Holds the path text for the body's shading, paws and flavor textures, and the points of the
 * speckles. Nothing is parsed here: the index in the path code collects these literals by id, and
 * artPath parses one when it is first asked for. Both tables are compile-time constants, so the
 * spans handed out stay valid for the whole program and can be read before main starts.
 */
#include "Tamboro/Plumi/PlumiPaths.hpp"

#include <array>

// Body shading, paws and flavor textures.
namespace plumi::SoftPlumi {
namespace {

// The array takes its size from the list, so a new entry needs no count changed, but its id must
// exist in ArtPath. Long paths are split into adjacent strings that the compiler joins with
// nothing between, so a break between two numbers needs its space: without it, 203 and 132 would
// read as 203132. A Q curve is only pulled towards its control point: the swoosh's upper edge aims
// at y = 240 but is at y = 211.5 halfway along.
constexpr std::array literals{
    // The bottom shading: the region below a curve across the lower body.
    ArtPathLiteral{ArtPath::swoosh, "swoosh", "M35 190Q135 240 229 176L243 237H29Z"},
    // The highlight stroke at the upper left.
    ArtPathLiteral{ArtPath::glint, "glint", "M77 128Q86 111 107 109"},
    // The paw, a bean from the origin to x = 23, and the shade along its lower edge.
    ArtPathLiteral{ArtPath::bean, "bean", "M0-8C8-10 23-9 23 0C23 9 8 10 0 8C-4 5-4-5 0-8Z"},
    ArtPathLiteral{ArtPath::beanShade, "beanShade", "M23 0C23 9 8 10 0 8C-2 7.3-3 5.5-3 3.5C4 8 16 7 23 0Z"},

    ArtPathLiteral{ArtPath::pandanCrease, "pandanCrease", "M118 81C110 93 111 108 122 119"},
    ArtPathLiteral{
        ArtPath::cocoaSwirl, "cocoaSwirl",
        "M111 125C114 112 130 105 141 110C149 114 146 124 137 124C129 124 128 114 136 110C143 107 153 112 153 121"},
    ArtPathLiteral{
        ArtPath::thaiTeaRibbon, "thaiTeaRibbon",
        "M33 184C70 162 100 198 136 184C170 170 205 195 239 174V202C205 221 170 198 136 212C100 228 70 200 33 218Z"},
    ArtPathLiteral{ArtPath::mitarashiGlaze, "mitarashiGlaze",
                   "M40 126C40 96 80 82 135 82C190 82 230 96 230 126C230 133 222 134 218 128C213 121 205 125 203 "
                   "132C201 141 190 142 188 133"
                   "C186 124 176 122 166 126C156 130 146 124 136 128C126 132 121 142 112 140C104 138 104 128 96 126C86 "
                   "124 80 136 70 136"
                   "C60 136 60 126 52 128C46 130 40 133 40 126Z"},
    ArtPathLiteral{ArtPath::mitarashiShine, "mitarashiShine", "M84 110Q96 94 128 93"},
    ArtPathLiteral{
        ArtPath::kuriNut, "kuriNut",
        "M162 94C170 99 187 108 187 120C187 129 178 133 166 133C154 133 146 129 146 120C146 109 155 100 162 94Z"},
    ArtPathLiteral{ArtPath::kuriBase, "kuriBase", "M149 123C160 134 176 134 186 122"},
    ArtPathLiteral{ArtPath::imoSkin, "imoSkin", "M29 209C60 188 100 201 136 198C172 195 208 186 243 206V240H29Z"},
    ArtPathLiteral{ArtPath::imoEdge, "imoEdge", "M34 209C62 185 100 200 136 197C172 194 206 182 240 206"},
    ArtPathLiteral{ArtPath::sesameSeed, "sesameSeed",
                   "M0-3.4C1-2.4 1.5 0 1.5 1.2C1.5 2.4 0.8 3 0 3C-0.8 3-1.5 2.4-1.5 1.2C-1.5 0-1-2.4 0-3.4Z"},
    ArtPathLiteral{ArtPath::nori, "nori", "M20 197C80 184 190 184 252 197V250H20Z"},
    ArtPathLiteral{ArtPath::noriSheen, "noriSheen", "M58 209Q80 204 104 205M168 205Q192 204 214 208"},
    ArtPathLiteral{ArtPath::hanamiPink, "hanamiPink", "M20 60H250V132C210 146 175 128 135 136C95 144 60 126 20 138Z"},
    ArtPathLiteral{ArtPath::hanamiGreen, "hanamiGreen",
                   "M20 192C60 184 95 196 135 190C175 184 210 196 250 188V250H20Z"},
    ArtPathLiteral{ArtPath::sakuraLeaf, "sakuraLeaf", "M27 158C62 154 124 182 160 236C112 256 40 220 27 158Z"},
    ArtPathLiteral{ArtPath::sakuraRib, "sakuraRib", "M44 168C80 182 122 200 152 230"},
    ArtPathLiteral{ArtPath::sakuraVeins, "sakuraVeins",
                   "M64 177Q68 186 66 192M88 188Q94 200 90 208M112 201Q120 214 116 222M134 214Q142 228 138 236"},
};

// In art-box units, spread over x from 67 to 199 and y from 105 to 205. The size is written out,
// so a thirteenth point does not compile until it is raised, and a removed one would leave a
// default point at the end.
constexpr std::array<platform::Point, 12> speckleTable{{
    {74, 133},
    {88, 117},
    {105, 105},
    {151, 105},
    {179, 122},
    {194, 139},
    {67, 181},
    {95, 199},
    {167, 205},
    {199, 188},
    {148, 123},
    {111, 189},
}};

}  // namespace

// Callers find an entry by its id, not its position, so the table can be reordered freely.
std::span<const ArtPathLiteral> bodyPathLiterals() { return literals; }

// A view of the table, not a copy; its length tells the caller how many points there are.
std::span<const platform::Point> speckles() { return speckleTable; }

}  // namespace plumi::SoftPlumi
