/*
 * Turns two lettering outlines into a lockup of words with an optional logo, sized by one number.
 * Box coordinates in lettering units, scaled by size / 1000, give both the rectangles of `layout`
 * and the frames and gaps of `view`. The two work these out separately from the same constants, so
 * a changed proportion has to be changed in both. The outlines are parsed once and shared by the
 * views that draw them.
 */
#include "Tamboro/Plumi/Wordmark.hpp"

#include <algorithm>
#include <vector>

#include "Platform/View/Accessibility.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"

#include "Tamboro/Plumi/LogoMascot.hpp"
#include "Tamboro/Plumi/PlumiPaths.hpp"

namespace plumi {
namespace Wordmark {

using platform::Path;
using platform::Rect;
using platform::Transform;

const Path& firstWordOutline() {
    static const Path path = SoftPlumi::parseArtPath(firstWordData());
    return path;
}

const Path& secondWordOutline() {
    static const Path path = SoftPlumi::parseArtPath(secondWordData());
    return path;
}

// Scales about the origin first, then shifts the scaled corner onto r's. With the first word's box
// and r = {0, 0, 306.7, 89.7}, s is 0.1, tx is -4.3 and ty is 81.5. The height of r is not read,
// and box.width must not be zero.
Path fitted(const Path& path, const Rect& box, const Rect& r) {
    const double s = r.width / box.width;
    const double tx = r.minX() - s * box.minX();
    const double ty = r.minY() - s * box.minY();
    return path.transformed(Transform::scaling(s, s).then(Transform::translation(tx, ty)));
}

}  // namespace Wordmark

using platform::Rect;

WordmarkLockup::Layout WordmarkLockup::layout() const {
    using Wordmark::firstWordBox;
    using Wordmark::secondWordBox;
    const double unit = size / 1000;
    const Rect first{0, 0, firstWordBox.width * unit, firstWordBox.height * unit};
    const Rect second{0, 0, secondWordBox.width * unit, secondWordBox.height * unit};
    // The lettering, from its own top-left corner.
    platform::Point secondAt;
    platform::Size lettering;
    if (stacked) {
        // Sets the two baselines 980 units apart: the gap is 980 - 82 - 772 = 126 units, so the
        // second baseline lies at 897 + 126 + 772 = 1795, against 815 for the first.
        const double gap = (980 - firstWordBox.maxY() + secondWordBox.minY()) * unit;
        secondAt = {0, first.height + gap};
        lettering = {std::max(first.width, second.width), first.height + gap + second.height};
    } else {
        secondAt = {(secondWordBox.minX() - firstWordBox.minX()) * unit,
                    (secondWordBox.minY() - firstWordBox.minY()) * unit};
        // 7498 runs from the first box's left edge to the second's right edge: 3179 + 4362 - 43.
        // It must follow any change to the boxes.
        lettering = {size * 7498 / 1000, first.height};
    }
    Layout out;
    double letteringX = 0;
    double height = lettering.height;
    if (icon) {
        const double logoHeight = size * (stacked ? 1.95 : 1.35);
        const double logoWidth = logoHeight * LogoArt::aspectRatio;
        height = std::max(height, logoHeight);
        out.logo = Rect{0, (height - logoHeight) / 2, logoWidth, logoHeight};
        letteringX = logoWidth + size * (stacked ? 0.24 : 0.3);
    }
    // Centres the lettering beside a taller logo: on one line at size 100 the heights are 89.7 and
    // 135, so it starts at 22.65. Without the logo this is 0.
    const double letteringY = (height - lettering.height) / 2;
    out.size = {letteringX + lettering.width, height};
    out.firstWord = first.offsetBy(letteringX, letteringY);
    out.secondWord = second.offsetBy(letteringX + secondAt.x, letteringY + secondAt.y);
    return out;
}

platform::View WordmarkLockup::view() const {
    using namespace platform;
    const double unit = size / 1000;
    // The shape keeps a reference to the path but a copy of the box, so `path` must outlive the
    // view, as the static outlines do.
    const auto word = [&](const Path& path, const Rect& box, const ViewColor& color, const char* id) {
        const ViewShape outline = ViewShape::custom(
            [&path, box](const Rect& r) { return Wordmark::fitted(path, box, r); });
        return View(ShapeView(outline, color)).frame(FrameSpec{box.width * unit, box.height * unit}).id(id);
    };
    const View first = word(Wordmark::firstWordOutline(), Wordmark::firstWordBox, firstWord, "wordmark.first");
    const View second = word(Wordmark::secondWordOutline(), Wordmark::secondWordBox, secondWord, "wordmark.second");
    using Wordmark::firstWordBox;
    using Wordmark::secondWordBox;
    View lettering;
    if (stacked) {
        const double gap = (980 - firstWordBox.maxY() + secondWordBox.minY()) * unit;
        lettering = VStack(VStackSpec{.alignment = HAlign::leading, .spacing = gap}, {first, second});
    } else {
        const View placed = second.offset((secondWordBox.minX() - firstWordBox.minX()) * unit,
                                          (secondWordBox.minY() - firstWordBox.minY()) * unit);
        // The first word's own frame is 3067 units wide; this one gives the row the width of both
        // words.
        lettering = first.overlay(placed, Alignment::topLeading())
                        .frame(FrameSpec{.width = size * 7498 / 1000, .alignment = Alignment::leading()});
    }
    std::vector<View> row;
    if (icon)
        row.push_back(
            LogoPlumi{}.view().frame(FrameSpec{.height = size * (stacked ? 1.95 : 1.35)}).id("wordmark.logo"));
    row.push_back(lettering);
    // Read as the name it spells, once, wherever it shows.
    return accessibleAs(
        HStack(HStackSpec{.alignment = VAlign::center, .spacing = size * (stacked ? 0.24 : 0.3)}, std::move(row)),
        {.role = AccessibleRole::image, .label = std::string(accessibilityLabel)});
}

}  // namespace plumi
