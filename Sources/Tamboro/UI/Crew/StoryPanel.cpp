/*
 * Builds the panel that tells the story of one chosen day, or a hint when there is none to tell.
 * view is the way in: it checks that a day and a model are present, picks the mascot's mood and
 * arranges the parts for a wide or narrow panel. about supplies the date, story line and character
 * words, and grew the list of growth steps. Both of these use the model unchecked, so they rely on
 * view having tested it first.
 */
#include "Tamboro/UI/Crew/StoryPanel.hpp"

#include <algorithm>
#include <cctype>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/DayStory.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "Tamboro/App/CrewModel.hpp"
#include "Tamboro/App/DateTexts.hpp"
#include "Tamboro/UI/Crew/CrewMascot.hpp"
#include "Tamboro/UI/Crew/RecapCopy.hpp"
#include "Tamboro/UI/Design/DashedRule.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

using namespace platform;

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative char values, which
// bytes of non-ASCII text can be. Empty text comes back as it is.
std::string capitalised(std::string_view text) {
    std::string out(text);
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

platform::View wrapping(platform::View v) { return v.fixedSize(false, true); }

}  // namespace

platform::View StoryPanel::about(const PlumiDay& d, const DaySummary& summary) const {
    const Calendar& cal = model->calendar();
    // A day key that yields no date falls back to the model's current time, so the heading always
    // has a date to show.
    const Time date = DayKey::date(d.day, cal).value_or(model->now());
    std::string character;
    // The personality's quirk is told only once the arms step shows. A day that revealed something
    // but not the arms gets the partway words, and one that revealed nothing the last text.
    if (d.shows(RevealStep::arms)) character = std::string(quirk(d.traits.personality));
    else if (d.revealed() > 0) character = "Only got partway that day, and that's okay.";
    else character = "Stayed a soft little clump that day. It still belongs in the collection.";
    return VStack(
        VStackSpec{HAlign::leading, 12.0},
        {VStack(VStackSpec{HAlign::leading, 4.0},
                {typeStyle(Text(DateTexts::skeleton(date, cal, "EEEEMMMd")), TypeToken::title).id("story.date"),
                 typeStyle(Text(storyLine(d, summary)), TypeToken::callout)
                     .foregroundColor(Role::textMuted())
                     .id("story.line")}),
         wrapping(typeStyle(Text(character), TypeToken::callout).id("story.character"))});
}

platform::View StoryPanel::grew(const PlumiDay& d, int columns) const {
    // Keeps the division below from meeting zero.
    columns = std::max(columns, 1);
    const auto events = story(d, model->history());
    // Rounds up so that all six steps find a place, filling one column before the next: two
    // columns take (6 + 1) / 2 = 3 each, steps 0 to 2 and 3 to 5. With four columns it is 2 each,
    // and the last column stays empty.
    const int per = (6 + columns - 1) / columns;
    std::vector<platform::View> cols;
    for (int k = 0; k < columns; ++k) {
        std::vector<platform::View> rows;
        for (int i = k * per; i < std::min((k + 1) * per, 6); ++i) {
            const auto step = EnumCases<RevealStep>::all[static_cast<std::size_t>(i)];
            // Steps and events are paired by position, so this relies on story returning its
            // events in the order of the RevealStep cases. With four events, rows 0 to 3 are
            // ticked and show the event's title and time, while rows 4 and 5 show the step's own
            // title in muted text.
            const bool done = static_cast<std::size_t>(i) < events.size();
            std::vector<platform::View> row{
                SymbolView(done ? "checkmark.circle.fill" : "circle.dashed", 13),
                wrapping(Text(done ? events[static_cast<std::size_t>(i)].title : capitalised(title(step)))
                             .foregroundColor(done ? Role::text() : Role::textMuted())
                             .layoutPriority(1)),
                Spacer(4)};
            if (done) {
                row.push_back(Text(DateTexts::shortTime(events[static_cast<std::size_t>(i)].time, model->calendar()))
                                  .foregroundColor(Role::textMuted())
                                  .fixedSize());
            }
            rows.push_back(typeStyle(HStack(HStackSpec{VAlign::firstTextBaseline, 8.0}, row), TypeToken::callout,
                                     FontWeight::semibold)
                               .id("story.step." + std::to_string(i)));
        }
        cols.push_back(VStack(VStackSpec{HAlign::leading, 8.0}, rows)
                           .frame(FlexFrameSpec{.maxWidth = unbounded, .alignment = Alignment::topLeading()}));
    }
    return VStack(VStackSpec{HAlign::leading, 12.0},
                  {typeStyle(Text("How it grew"), TypeToken::label).foregroundColor(Role::textMuted()),
                   HStack(HStackSpec{VAlign::top, 24.0}, cols)});
}

platform::View StoryPanel::view() const {
    platform::View content;
    // The model is tested along with the day because everything in the other branch reads from it.
    if (!day || !model) {
        content = wrapping(typeStyle(Text(periodIsEmpty ? "No Plumis here. They show up on days Tamboro is running."
                                                        : "Click a Plumi to open its story."),
                                     TypeToken::callout)
                               .foregroundColor(Role::textMuted())
                               .id("story.hint"));
    } else {
        const DaySummary summary = model->history().summary(day->day);
        const bool isToday = model->today().day == day->day;
        // Only today's mascot celebrates, and not when calm is set. Switching calm therefore
        // changes the mood, and with it the key below, for today but not for other days.
        PlumiViewInputs inputs{
            *day, isToday && !calm ? PlumiMood::celebrate : PlumiMood::idle, std::nullopt, true, std::nullopt, calm};
        // A mascot of another day or mood is a new one, its mood starting on
        // the page's step grid with the shelf's.
        const std::string key = day->day + "." + std::to_string(static_cast<int>(inputs.mood));
        // Without a mascotState callback the mascot is built with a null state.
        platform::View mascot = crewMascot(inputs, mascotState ? mascotState(key) : nullptr).id("story.mascot");
        platform::View rule = dashedRule(Role::rule()).padding(edgesVertical, 4);
        // The wide form sets a smaller mascot beside the words and splits the steps into two
        // columns; the narrow one stacks everything, with the steps in one column.
        if (wide) {
            content = VStack(
                VStackSpec{HAlign::leading, 12.0},
                {HStack(HStackSpec{VAlign::top, 16.0}, {mascot.frame(FrameSpec{100.0, 100.0}), about(*day, summary)}),
                 rule, grew(*day, 2)});
        } else {
            content = VStack(VStackSpec{HAlign::leading, 12.0},
                             {mascot.frame(FrameSpec{120.0, 120.0}).frame(FlexFrameSpec{.maxWidth = unbounded}),
                              about(*day, summary), rule, grew(*day, 1)});
        }
    }
    // Hint and story share this frame, so the panel keeps its id, padding and full width when a
    // day is chosen or cleared.
    return sticker(
               content.padding(16).frame(FlexFrameSpec{.maxWidth = unbounded, .alignment = Alignment::topLeading()}),
               Surface::card, Radius::card, Lift::raised, false, false)
        .id("story.panel");
}

}  // namespace plumi
