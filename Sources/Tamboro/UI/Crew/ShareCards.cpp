#include "Tamboro/UI/Crew/ShareCards.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Foundation/LocaleFormat.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Plumi/Wordmark.hpp"
#include "Tamboro/UI/Crew/CollageScene.hpp"
#include "Tamboro/UI/Crew/RecapCopy.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

using namespace platform;

std::string shareTitle(const Recap& recap) {
    return recap.period == Recap::Period::week ? "My week with Plumi" : "My month with Plumi";
}

std::string shareRange(const Recap& recap, const Calendar& calendar) {
    if (recap.period == Recap::Period::month) return LocaleFormat::skeleton(recap.start, calendar, "MMMM");
    return LocaleFormat::skeleton(recap.start, calendar, "MMMd") + " \u2013 " +
           LocaleFormat::skeleton(recap.end - 1, calendar, "MMMd");
}

platform::View RecapShareCard::view() const {
    CollageScene scene{recap, moment.reactions, std::nullopt, moment.animated, false, [](const PlumiDay&) {},
                       now, calendar, {}};
    platform::View footer =
        HStack(HStackSpec{VAlign::bottom, std::nullopt},
               {VStack(VStackSpec{HAlign::leading, 4.0},
                       {typeStyle(Text(shareTitle(recap)), TypeToken::windowTitle).fixedSize().id("share.title"),
                        typeStyle(Text(RecapCopy::summary(recap, now, calendar)), TypeToken::body)
                            .foregroundColor(Role::textMuted())
                            .fixedSize(false, true)
                            .id("share.summary")}),
                Spacer(12),
                WordmarkLockup{24, Role::wordmarkPlumi(), Role::text(), false, true}.view().id("share.wordmark")})
            .foregroundColor(Role::text())
            .padding(24);
    return VStack(VStackSpec{HAlign::center, 0.0}, {scene.view().frame(FrameSpec{960.0, std::nullopt}), footer})
        .frame(FrameSpec{960.0, std::nullopt})
        .background(Fill(Role::page()))
        .id("share.wide");
}

namespace {

platform::View dotGrid(double spacing) {
    return EnvironmentReader([spacing](const Environment& env) -> platform::View {
        const Color dot = Role::rule().resolve(appearanceOf(env));
        return CanvasView([spacing, dot](Canvas& canvas, Size size) {
            Path dots;
            for (double y = spacing / 2; y < size.height; y += spacing) {
                for (double x = spacing / 2; x < size.width; x += spacing) dots.addEllipse({x - 1.2, y - 1.2, 2.4, 2.4});
            }
            canvas.fill(dots, dot);
        });
    });
}

// The crew in rows of cubbies, as many per row as keep them large, with the
// count of Plumis met at the foot.
platform::View bookcase(const Recap& recap, const ShareMoment& moment) {
    const auto present = recap.presentPlumis();
    const std::size_t n = present.size();
    const std::size_t perRow = n <= 4 ? 2 : (n <= 9 ? 3 : (n <= 16 ? 4 : 5));
    std::vector<platform::View> cubbies;
    for (const auto& day : present) {
        platform::View mascot;
        if (moment.animated) {
            PlumiViewInputs inputs{day, PlumiMood::idle, std::nullopt, false, std::nullopt, false};
            if (auto it = moment.reactions.find(day.day); it != moment.reactions.end()) {
                inputs.reaction = PlumiReaction{it->second.gesture, it->second.started};
            }
            mascot = PlumiView(inputs);
        } else {
            PlumiPose pose;
            pose.face = day.revealed() > 0 ? PlumiPose::Face::of(PlumiExpression::content) : PlumiPose::Face::resting();
            mascot = PlumiStill(day, pose);
        }
        const ViewShape box = ViewShape::roundedRectangle(12);
        cubbies.push_back(mascot.padding(EdgeInsets{14, 8, 4, 8})
                              .aspectRatio(1.0)
                              .background(ZStack({ShapeView(box, Role::card()),
                                                  StrokeView(box, Role::line(), {.width = 2.5}, true)})));
    }
    std::vector<GridItem> columns(perRow, GridItem::flexible(10));
    const std::string count = std::to_string(n) + (n == 1 ? " Plumi met" : " Plumis met");
    const ViewShape capsule = ViewShape::capsule();
    platform::View badge = typeStyle(Text(count), TypeToken::label)
                               .foregroundColor(Role::onPop())
                               .fixedSize()
                               .padding(EdgeInsets{5, 12, 5, 12})
                               .background(ZStack({ShapeView(capsule, Role::plumi()),
                                                   StrokeView(capsule, Role::onPop(), {.width = 1.5}, true)}))
                               .id("share.count");
    platform::View shelf = n == 0 ? platform::View(Spacer(0))
                                  : platform::View(Grid(columns, cubbies, 8, 8));
    return VStack(VStackSpec{HAlign::center, 12.0}, {shelf, badge})
        .padding(12)
        .background(ZStack({ShapeView(ViewShape::roundedRectangle(20), Role::time()),
                            StrokeView(ViewShape::roundedRectangle(20), Role::onPop(), {.width = 3}, true)}))
        .frame(FlexFrameSpec{.maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::top()});
}

}  // namespace

platform::View TallShareCard::view() const {
    const ViewShape tag = ViewShape::roundedRectangle(8);
    platform::View sticker = typeStyle(Text(shareRange(recap, calendar)), TypeToken::label)
                                 .foregroundColor(Role::onPop())
                                 .fixedSize()
                                 .padding(EdgeInsets{6, 12, 6, 12})
                                 .background(ZStack({ShapeView(tag, Role::time()),
                                                     StrokeView(tag, Role::onPop(), {.width = 1.5}, true)}))
                                 .rotationEffect(-2)
                                 .id("share.range");
    TextSettings oneLine;
    platform::View title = typeStyle(Text(shareTitle(recap)), TypeToken::windowTitle)
                               .foregroundColor(Role::text())
                               .lineLimit(1)
                               .minimumScaleFactor(0.7)
                               .id("share.title");
    platform::View header = VStack(VStackSpec{HAlign::center, 12.0}, {sticker, title}).fixedSize(false, true);
    platform::View column = VStack(VStackSpec{HAlign::center, 16.0}, {header, bookcase(recap, moment)})
                                .frame(FrameSpec{328.0, 472.0})
                                .offset(0, 84);
    return ZStack(Alignment::top(), {Fill(Role::page()), dotGrid(18), column})
        .frame(FrameSpec{width, height, Alignment::top()})
        .clipped()
        .id("share.tall");
}

platform::View ShareCard::view() const {
    if (shape == ShareShape::tall) return TallShareCard{recap, moment, now, calendar}.view();
    return RecapShareCard{recap, moment, now, calendar}.view();
}

}  // namespace plumi
