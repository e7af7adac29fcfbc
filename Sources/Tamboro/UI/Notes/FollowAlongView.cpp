/*
 * Turns the seconds since a card appeared into what its follow-along shows. From the elapsed time
 * and the kind of follow-along, marks works out when each mark is done and which one carries a
 * ring, and status picks the text; body lays both out under the title. Nothing is kept between
 * frames, so the same values give the same picture. The free functions at the end draw the lids,
 * the tide and the string with its knot.
 */
#include "Tamboro/UI/Notes/FollowAlongView.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "PlumiCore/Mascot/NudgeCopy.hpp"
#include "PlumiCore/Notes/Choreography.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Notes/NoteViewKit.hpp"

namespace plumi {

using platform::View;
namespace C = Choreography;

namespace {

// The step whose turn it is: the last one started (0 before any).
std::size_t currentStep(double t, std::size_t count) {
    // Stays 0 for an empty list too, so a caller must check the count before using the result as
    // an index.
    std::size_t current = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (C::stepLead + static_cast<double>(i) * C::stepEvery <= t) current = i;
    return current;
}

struct BreathAt {
    double k = 0;  // which breath, counted in doubles (no integer conversion of a huge time)
    double p = 0;  // seconds into it
};

BreathAt breathAt(double t) {
    const double u = t - C::breathLead;
    // Before the first breath, or for a time that is not a number, this gives the same zeros as
    // the very start of breath 0. Callers that must tell them apart compare t with breathLead
    // themselves.
    if (!(u >= 0)) return {};
    // With breaths 8 seconds apart, for example, 20 seconds after the lead would give k = 2 and p
    // = 4.
    const double k = std::trunc(u / C::breathEvery);
    return {k, u - k * C::breathEvery};
}

View roundShape(const platform::ShapeStyle& style) { return platform::ShapeView(platform::ViewShape::circle(), style); }

}  // namespace

std::vector<FollowAlongView::Mark> FollowAlongView::marks() const {
    const double t = elapsed;
    std::vector<Mark> out;
    if (const auto* blinks = std::get_if<Toast::Blinks>(&follow)) {
        // Blinks carry no ring, just the icon until each is done.
        for (std::int64_t i = 0; i < blinks->count; ++i) out.push_back({C::blinkDone(static_cast<int>(i)), "eye", {}});
    } else if (const auto* steps = std::get_if<Toast::Steps>(&follow)) {
        const std::size_t count = steps->steps.size();
        const std::size_t current = currentStep(t, count);
        for (std::size_t i = 0; i < count; ++i) {
            Mark m{C::stepDone(static_cast<int>(i)), "", {}};
            // The current step is 0 even before any has started; the time check keeps the ring off
            // the first mark during the lead.
            if (i == current && t >= C::stepLead)
                m.progress = (t - (C::stepLead + static_cast<double>(i) * C::stepEvery)) / C::stepEvery;
            out.push_back(m);
        }
    } else if (const auto* breaths = std::get_if<Toast::Breaths>(&follow)) {
        const BreathAt at = breathAt(t);
        for (std::int64_t i = 0; i < breaths->count; ++i) {
            // A breath is done at the moment the next one would begin, hence i + 1.
            Mark m{C::breathLead + static_cast<double>(i + 1) * C::breathEvery, "wind", {}};
            // After the last breath k has reached the count, so no mark matches and no ring is
            // left running.
            if (t >= C::breathLead && static_cast<double>(i) == at.k) m.progress = at.p / C::breathEvery;
            out.push_back(m);
        }
    }
    return out;
}

std::string FollowAlongView::status() const {
    const double t = elapsed;
    if (const auto* blinks = std::get_if<Toast::Blinks>(&follow)) {
        // A count of 10 gives index 9. A count of zero or less is treated as one blink, which
        // keeps the index from going negative.
        const int last = static_cast<int>(std::max<std::int64_t>(blinks->count, 1) - 1);
        return std::string(C::blinkDone(last) <= t ? NudgeCopy::done : NudgeCopy::blinkCue);
    }
    if (const auto* steps = std::get_if<Toast::Steps>(&follow)) {
        const std::size_t count = steps->steps.size();
        if (count == 0) return std::string(NudgeCopy::done);
        if (C::stepDone(static_cast<int>(count - 1)) <= t) return std::string(NudgeCopy::done);
        return steps->steps[currentStep(t, count)];
    }
    // std::get throws for any other kind, so a new kind of follow-along needs its own branch
    // above.
    const auto& breaths = std::get<Toast::Breaths>(follow);
    const BreathAt at = breathAt(t);
    // With a count of zero this holds from the start, as k is 0 during the lead as well.
    if (at.k >= static_cast<double>(breaths.count)) return std::string(NudgeCopy::done);
    if (t >= C::breathLead && at.p < C::breathIn) return std::string(NudgeCopy::breatheIn);
    return std::string(NudgeCopy::breatheOut);
}

double FollowAlongView::pop(double since, bool done, bool reduceMotion) {
    if (!done || reduceMotion) return 1;
    // A cubic that eases out past its end: the scale is 0.6 at 0 s, about 1.045 at 0.15 s and
    // exactly 1 from 0.3 s on, where q is 0.
    const double x = std::clamp(since / 0.3, 0.0, 1.0);
    const double q = x - 1;
    return 0.6 + 0.4 * (1 + 2.9 * q * q * q + 1.9 * q * q);
}

View FollowAlongView::mark(const Mark& m, double t, bool reduceMotion) {
    const bool isDone = m.done <= t;
    // The layers are stacked back to front: disc, outline, then either the check or the ring and
    // icon.
    std::vector<View> layers{roundShape(isDone ? Role::go() : Role::field())};
    if (isDone) {
        layers.push_back(platform::StrokeView(platform::ViewShape::circle(), Role::onPop(),
                                              platform::StrokeStyle{.width = 2}, true));
        layers.push_back(platform::SymbolView("checkmark", 11).foregroundColor(Role::onPop()));
    } else {
        layers.push_back(platform::StrokeView(platform::ViewShape::circle(), Role::line(),
                                              platform::StrokeStyle{.width = 1.5}, true));
        if (m.progress) {
            // The share from marks is not capped and can pass 1 once a step's time is over.
            const double share = std::clamp(*m.progress, 0.0, 1.0);
            auto ring = platform::ViewShape::custom([share](const platform::Rect& r) {
                platform::Path path;
                // Inset by half the 2.5 line width, so the stroke stays inside the dot: in a 24
                // point frame the radius is 10.75 and the outer edge 12.
                const double radius = std::min(r.width, r.height) / 2 - 1.25;
                const double start = -std::numbers::pi / 2;  // twelve o'clock, running clockwise
                if (share > 0) path.addArc(r.center(), radius, start, start + share * 2 * std::numbers::pi, true);
                return path;
            });
            layers.push_back(platform::StrokeView(
                ring, Role::mark(), platform::StrokeStyle{.width = 2.5, .cap = platform::LineCap::round}));
        }
        if (!m.icon.empty()) layers.push_back(platform::SymbolView(m.icon, 11).foregroundColor(Role::textMuted()));
    }
    View dot = platform::ZStack(platform::Alignment::center(), layers).frame(platform::FrameSpec{24.0, 24.0});
    dot = keyline(dot, platform::Shape::capsule(platform::CornerStyle::circular), isDone);
    return dot.scaleEffect(pop(t - m.done, isDone, reduceMotion));
}

View FollowAlongView::body() const {
    std::vector<View> row;
    int index = 0;
    for (const Mark& m : marks())
        row.push_back(mark(m, elapsed, reduceMotion).id("followAlong.mark." + std::to_string(index++)));
    row.push_back(typeStyle(lineLimit(platform::Text(status()), 1), TypeToken::body, FontWeight::bold)
                      .fixedSize()
                      .padding(platform::edgeLeading, 4)
                      .id("followAlong.status"));
    View title = minimumScale(lineLimit(typeStyle(platform::Text(this->title), TypeToken::title), 1), 0.85)
                     .id("followAlong.title");
    return platform::VStack({.alignment = platform::HAlign::leading, .spacing = 8},
                            {title, platform::HStack({.alignment = platform::VAlign::center, .spacing = 8}, row)});
}

platform::Path lidPath(const platform::Rect& rect, double shut, bool fromTop) {
    // At a height of 200 and fully shut, the top lid is 104 deep: 76 of straight side and 28 of
    // curve. Both lids go 52 % deep, so they overlap a little at the centre line.
    const double depth = shut * rect.height * 0.52;
    const double bulge = shut * (fromTop ? 28 : 22);
    // Never more than the depth, or a lid that is barely shut would get sides running backwards
    // past its edge.
    const double curve = std::min(bulge, depth);
    const double side = depth - curve;
    const double edge = fromTop ? rect.minY() : rect.maxY();
    const double dir = fromTop ? 1 : -1;  // towards the middle
    platform::Path p;
    p.moveTo({rect.minX(), edge});
    p.lineTo({rect.maxX(), edge});
    p.lineTo({rect.maxX(), edge + dir * side});
    p.quadTo({rect.maxX(), edge + dir * depth}, {rect.midX(), edge + dir * depth});
    p.quadTo({rect.minX(), edge + dir * depth}, {rect.minX(), edge + dir * side});
    p.close();
    return p;
}

platform::Path tidePath(const platform::Rect& rect, double level, double phase) {
    const double surface = rect.maxY() - level * rect.height;
    const double wavelength = rect.width * 0.25;
    // The waves flatten near empty and full: 2.5 points high for levels from 0.25 to 0.75, 1 point
    // at 0.1 and none at 0 or 1.
    const double amplitude = std::min(std::min(1 - level, level) * 4, 1.0) * 2.5;
    platform::Path p;
    p.moveTo({rect.minX(), rect.maxY()});
    // A rectangle without width would divide by zero below.
    if (wavelength > 0) {
        // Stepping 4 points: about 80 points across a full-size card.
        for (int i = 0;; ++i) {
            const double x = rect.minX() + 4.0 * i;
            if (x > rect.maxX()) break;
            // Four waves span the width, and raising the phase by 3 moves them right by one whole
            // wavelength.
            const double y = surface +
                             amplitude * std::sin(((x - rect.minX()) / wavelength - phase / 3) * 2 * std::numbers::pi);
            p.lineTo({x, y});
        }
    }
    p.lineTo({rect.maxX(), rect.maxY()});
    p.close();
    return p;
}

View eyelids(double shut) {
    auto lid = [shut](bool fromTop) {
        return platform::ShapeView(
            platform::ViewShape::custom([shut, fromTop](const platform::Rect& r) { return lidPath(r, shut, fromTop); }),
            Role::line());
    };
    // Clipped before the padding, so the rounded corners belong to the area already inset by 2
    // points.
    return platform::ZStack({lid(true), lid(false)})
        .clipShape(platform::ViewShape::roundedRectangle(20, platform::CornerStyle::continuous))
        .padding(2)
        .allowsHitTesting(false);
}

View tideFill(double level, double phase) {
    return platform::ShapeView(platform::ViewShape::custom(
                                   [level, phase](const platform::Rect& r) { return tidePath(r, level, phase); }),
                               Role::tide())
        .clipShape(platform::ViewShape::roundedRectangle(20, platform::CornerStyle::continuous))
        .padding(2)
        .allowsHitTesting(false);
}

View hangingString() {
    return platform::Fill(Role::line())
        .padding(platform::edgesHorizontal, 1.5)
        .background(platform::Fill(Role::dieCut()))
        .frame(platform::FrameSpec{5.0, 2400.0})
        .allowsHitTesting(false);
}

View stringKnot() {
    // The negative padding lets the die cut reach 1.5 points beyond the 12 point knot all round,
    // matching the string's border.
    return roundShape(Role::line())
        .frame(platform::FrameSpec{12.0, 12.0})
        .background(roundShape(Role::dieCut()).padding(-1.5))
        .allowsHitTesting(false);
}

}  // namespace plumi
