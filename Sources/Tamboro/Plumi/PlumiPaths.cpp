/*
 * Turns stored SVG path text into drawable paths and keeps the results, along with the fixed
 * placements and colours that go with them. An ArtPath id is looked up in an index built from the
 * four literal groups, its text is parsed, and the path is cached under the same id. The body
 * outlines come partly from that cache and partly from the flavors' own literals. Index, cache and
 * outline table are built on first use and live until the program ends.
 */
#include "Tamboro/Plumi/PlumiPaths.hpp"

#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>
#include <vector>

#include "PlumiCore/Art/SvgPath.hpp"

namespace plumi::SoftPlumi {

using platform::Path;
using platform::Point;
using platform::Transform;

namespace {

// Where each literal lives, by id.
struct LiteralIndex {
    // Starts as all nulls, so an id that no group supplies reads as null.
    std::array<const ArtPathLiteral*, artPathCount> byId{};

    LiteralIndex() {
        // Filed by id, so the order within a group does not matter; a repeated id would keep the
        // later literal.
        for (const auto group : {outlinePathLiterals(), bodyPathLiterals(), facePathLiterals(), itemPathLiterals()})
            for (const ArtPathLiteral& literal : group) byId[static_cast<std::size_t>(literal.id)] = &literal;
    }
};

const LiteralIndex& literalIndex() {
    static const LiteralIndex index;
    return index;
}

// An id past the last enumerator also gives null, which the accessors below turn into an empty
// view.
const ArtPathLiteral* literal(ArtPath id) {
    const auto i = static_cast<std::size_t>(id);
    return i < static_cast<std::size_t>(artPathCount) ? literalIndex().byId[i] : nullptr;
}

// Each path is parsed on its own first use.
struct PathCache {
    // One flag for each path, under the same index, so threads parsing different paths do not wait
    // for each other.
    std::array<std::once_flag, artPathCount> once;
    std::array<Path, artPathCount> paths;
};

PathCache& pathCache() {
    static PathCache cache;
    return cache;
}

Point point(const SVGPath::Point& p) { return {p.x, p.y}; }

}  // namespace

std::string_view artPathName(ArtPath id) {
    const ArtPathLiteral* l = literal(id);
    return l != nullptr ? l->name : std::string_view{};
}

std::string_view artPathData(ArtPath id) {
    const ArtPathLiteral* l = literal(id);
    return l != nullptr ? l->data : std::string_view{};
}

Path parseArtPath(std::string_view data) {
    Path path;
    for (const SVGPath::Element& e : SVGPath::parse(data)) {
        switch (e.verb) {
            case SVGPath::Verb::move: path.moveTo(point(e.points[0])); break;
            case SVGPath::Verb::line: path.lineTo(point(e.points[0])); break;
            case SVGPath::Verb::quad: path.quadTo(point(e.points[0]), point(e.points[1])); break;
            case SVGPath::Verb::cubic: path.cubicTo(point(e.points[0]), point(e.points[1]), point(e.points[2])); break;
            case SVGPath::Verb::close: path.close(); break;
        }
    }
    return path;
}

const Path& artPath(ArtPath id) {
    PathCache& cache = pathCache();
    const auto i = static_cast<std::size_t>(id);
    if (i >= cache.paths.size()) {
        static const Path empty;
        return empty;
    }
    // Threads asking for the same path wait here until it is stored, so the read below needs no
    // lock. If parsing throws, the flag stays unset and the next call tries again.
    std::call_once(cache.once[i], [&] { cache.paths[i] = parseArtPath(artPathData(id)); });
    return cache.paths[i];
}

const std::map<PlumiBase, Path>& shapes() {
    static const std::map<PlumiBase, Path> table = [] {
        std::map<PlumiBase, Path> out;
        const std::pair<ArtPath, std::vector<PlumiBase>> shared[] = {
            {ArtPath::vanillaShape,
             {PlumiBase::vanilla, PlumiBase::plain, PlumiBase::mitarashi, PlumiBase::blackSesame, PlumiBase::thaiTea}},
            {ArtPath::taroShape, {PlumiBase::taro, PlumiBase::mame}},
            {ArtPath::matchaShape, {PlumiBase::matcha, PlumiBase::yuzu}},
            {ArtPath::strawberryShape, {PlumiBase::strawberry}},
            {ArtPath::hojichaShape, {PlumiBase::hojicha, PlumiBase::kuri, PlumiBase::cocoa}},
            {ArtPath::kinakoShape, {PlumiBase::kinako, PlumiBase::imo}},
            {ArtPath::azukiShape, {PlumiBase::azuki, PlumiBase::yomogi}},
            {ArtPath::peachShape, {PlumiBase::peach, PlumiBase::hanami}},
        };
        // emplace keeps the first entry for a flavor, so one listed here would hide an own outline
        // added below.
        for (const auto& [id, bases] : shared)
            for (PlumiBase base : bases) out.emplace(base, artPath(id));
        for (const auto& [base, data] : ownShapeLiterals()) out.emplace(base, parseArtPath(data));
        return out;
    }();
    return table;
}

const Transform& bandageSpot() {
    // Turning first puts the local origin at exactly (181, 165); moving first would swing that
    // offset round as well.
    static const Transform t = Transform::rotation(-28 * std::numbers::pi / 180).then(Transform::translation(181, 165));
    return t;
}

const Transform& darumaSpot() {
    // The move is not scaled: y = 100 becomes 105, then 113.
    static const Transform t = Transform::scaling(1.05, 1.05).then(Transform::translation(0, 8));
    return t;
}

const Transform& dangoTilt() {
    static const Transform t = Transform::rotation(12 * std::numbers::pi / 180);
    return t;
}

// Each ball is 25 high and sits 22 above the one before, so neighbours overlap by 3. Starting at x
// = -12.5 centres them on x = 0.
std::span<const DangoBall> dangoBalls() {
    static const std::array<DangoBall, 3> balls{{
        {{-12.5, 3.5, 25, 25}, 0xA9C08C},
        {{-12.5, -18.5, 25, 25}, 0xF7F2E8},
        {{-12.5, -40.5, 25, 25}, 0xEDB3B9},
    }};
    return balls;
}

// Repeats the number in defaultInk rather than calling it, so a change to that ink has to be made
// here too.
const platform::Color& itemRim() {
    static const platform::Color rim = platform::Color::rgb(0x73585C, 0.5);
    return rim;
}

const platform::StrokeStyle& itemRimStyle() {
    static const platform::StrokeStyle style{
        .width = 6, .cap = platform::LineCap::round, .join = platform::LineJoin::round, .miterLimit = 10};
    return style;
}

}  // namespace plumi::SoftPlumi
