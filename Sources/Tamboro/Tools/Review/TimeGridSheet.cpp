/*
 * Draws one column for each entry of the sample table, left to right in table order. A column
 * stacks its caption, the time button and the open grid, and the button and grid read the same
 * constant time through a calendar made for the column's locale.
 */
#include "Tamboro/Tools/Review/TimeGridSheet.hpp"

#include <limits>

#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Settings/TimePicker.hpp"

namespace plumi {

using namespace platform;

// The caption is part of both control ids, so captions must differ; the locale would not do, as
// en_US appears twice. Minutes count from midnight: 787 is 13 x 60 + 7, or 13:07.
View TimeGridSheet::sample(const std::string& locale, const std::string& caption, std::int64_t minute) {
    // The zone does not matter to a time of day; the locale sets the clock.
    const Calendar calendar("UTC", locale);
    const auto fixed = settingsui::Binding<std::int64_t>::constant(minute);
    const ViewShape card = ViewShape::roundedRectangle(10);
    // The shadow belongs to the card shape in the background, so the grid's own text casts none.
    const View grid = settingsui::TimeGrid::view("sheet.grid." + caption, fixed, calendar)
                          .padding(13)
                          .background(View(ShapeView(card, Role::page()))
                                          .shadow(ShadowSpec{.color = Color::black().withOpacity(0.18),
                                                             .radius = 12, .x = 0, .y = 4}))
                          .overlay(StrokeView(card, Color::black().withOpacity(0.18), StrokeStyle{.width = 0.5}, true));
    return VStack(VStackSpec{.alignment = HAlign::center, .spacing = 6},
                  {View(typeStyle(Text(caption), TypeToken::label)).foregroundColor(Role::textMuted()),
                   settingsui::timeChoice("sheet.time." + caption, fixed, calendar), grid});
}

View TimeGridSheet::body() const {
    std::vector<View> columns;
    for (const Sample& s : samples) columns.push_back(sample(s.locale, s.caption, s.minute));
    // The frame grows to the whole still before the background is applied, so the card colour
    // fills it to the edges.
    const double infinity = std::numeric_limits<double>::infinity();
    return HStack(HStackSpec{.alignment = VAlign::top, .spacing = 40}, std::move(columns))
        .padding(32)
        .frame(FlexFrameSpec{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
        .background(Fill(Role::card()));
}

}  // namespace plumi
