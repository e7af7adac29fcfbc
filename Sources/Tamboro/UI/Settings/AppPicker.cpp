/*
 * Turns desktop entries into a sorted list of apps and lets the user pick several of them. Rows
 * and buttons drawn by view() call back into the picker, which changes the chosen set and asks for
 * a redraw through `changed`. Add, Return on a row, Cancel and Escape all end in finish(), which
 * reports once and ignores later calls. An empty result stands for cancelled. The handlers hold a
 * bare pointer to the picker, so it must outlive the views it has made.
 */
#include "Tamboro/UI/Settings/AppPicker.hpp"

#include <glib.h>

#include <algorithm>

#include "Platform/View/Controls.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/System/Processes/DesktopEntries.hpp"
#include "Tamboro/UI/Design/DashedRule.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi::settingsui {

using namespace platform;

namespace {

// Casefolds the text, then takes its collation key, so a plain byte comparison of two results
// follows the locale's order and ignores case: "Notes" and "notes" give the same key. The result
// is for comparing, not for showing. GLib hands over each string, so they are freed once the key
// is copied out.
std::string folded(const std::string& text) {
    gchar* key = g_utf8_collate_key(text.c_str(), -1);
    gchar* lower = g_utf8_casefold(text.c_str(), -1);
    gchar* both = g_utf8_collate_key(lower ? lower : "", -1);
    std::string out = both ? both : "";
    g_free(key);
    g_free(lower);
    g_free(both);
    return out;
}

// One app: its icon, its name and a check mark when chosen; a toggle a
// screen reader reads by the app's name.
View appRow(const PickableApp& app, const std::shared_ptr<const Image>& icon, bool chosen, std::function<void()> toggle,
            std::function<void()> add) {
    // The drawing function captures the app, icon and chosen state by value. A row therefore keeps
    // its old mark until view() builds it anew, which is why toggle() has to ask for a redraw.
    return Control(
        AppPicker::rowId(app.id),
        ControlActions{.onTap = std::move(toggle),
                       // Space picks; Return adds what is picked, or this app when none is.
                       .onKey =
                           [add](const KeyEvent& key) {
                               // Only a bare Return is taken here; returning false leaves every
                               // other key, Space included, to the control's own handling.
                               if (key.key() != Key::enter || key.modifiers != 0) return false;
                               add();
                               return true;
                           },
                       .accessibility = {.role = AccessibleRole::toggle,
                                         .label = app.name,
                                         .value = chosen ? "chosen" : "not chosen",
                                         .checked = chosen}},
        [app, icon, chosen](const ControlState& state) {
            View picture = icon ? View(ImageView(icon, true))
                                : View(SymbolView("app.dashed", 15).foregroundColor(Role::textMuted()));
            // Both marks end up in the same 20 by 20 frame, so the row's contents do not shift
            // when it is picked.
            View mark = chosen ? View(SymbolView("checkmark.circle.fill", 18).foregroundColor(Role::selected()))
                               : View(StrokeView(ViewShape::circle(), Role::line(), StrokeStyle{.width = 2}, true)
                                          .frame(FrameSpec{.width = 16, .height = 16}));
            View line = HStack(HStackSpec{.alignment = VAlign::center, .spacing = 12},
                               {picture.frame(FrameSpec{.width = 24, .height = 24}),
                                typeStyle(Text(app.name), TypeToken::body, FontWeight::semibold).layoutPriority(1),
                                Spacer(), mark.frame(FrameSpec{.width = 20, .height = 20})})
                            .padding(edgesHorizontal, 16)
                            .frame(FlexFrameSpec{.maxWidth = unbounded, .minHeight = 44});
            // Picked rows stand out by their outline too, not by colour alone.
            const ViewShape shape = ViewShape::roundedRectangle(10);
            const bool lit = state.hovered || state.pressed;
            // Being chosen wins over hover and press: a picked row keeps its raised ground under
            // the pointer.
            View ground = ShapeView(shape, chosen ? Role::raised() : lit ? Role::field() : Role::page());
            if (chosen) ground = ground.overlay(StrokeView(shape, Role::selected(), StrokeStyle{.width = 2}, true));
            return View(line.background(ground));
        });
}

}  // namespace

std::vector<PickableApp> pickableApps(const DesktopEntries& entries) {
    std::vector<PickableApp> apps;
    for (const DesktopEntry* entry : entries.all())
        if (!entry->noDisplay) apps.push_back({.id = entry->id, .name = entry->name, .icon = entry->icon});
    // Sort keys are made once per app and carried beside it, rather than made again in each
    // comparison.
    std::vector<std::pair<std::string, PickableApp>> keyed;
    // folded() returns its own string before the pair is built, so the name is read before the app
    // is moved from.
    for (PickableApp& app : apps) keyed.emplace_back(folded(app.name), std::move(app));
    // Names that differ only in case have equal keys, so the id decides and the order does not
    // depend on how the entries were listed.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.id < b.second.id;
    });
    // The elements left in `apps` have been moved from; they are dropped before the sorted ones
    // come back.
    apps.clear();
    for (auto& [key, app] : keyed) apps.push_back(std::move(app));
    return apps;
}

// icons_ runs parallel to apps_: one slot per app, null when there is no icon or no loader. view()
// pairs them by index, so any code that reorders or edits apps_ must do the same to icons_.
AppPicker::AppPicker(std::vector<PickableApp> apps,
                     std::function<std::shared_ptr<const Image>(const std::string&)> icon,
                     std::function<void(std::vector<std::string>)> done)
    : apps_(std::move(apps)), done_(std::move(done)) {
    // Read once: the theme is asked nothing while the list redraws.
    for (const PickableApp& app : apps_) icons_.push_back(icon ? icon(app.icon) : nullptr);
}

// erase() returns how many ids it removed; 0 means the id was not chosen, so it is inserted
// instead.
void AppPicker::toggle(const std::string& id) {
    if (!chosen_.erase(id)) chosen_.insert(id);
    if (changed) changed();
}

void AppPicker::finish(std::vector<std::string> ids) {
    if (finished_) return;
    // Set before the callback runs, so that if `done_` leads back to cancel() or add(), the second
    // call returns at the top and the result is reported only once.
    finished_ = true;
    if (done_) done_(std::move(ids));
}

void AppPicker::cancel() { finish({}); }

void AppPicker::add() {
    std::vector<std::string> ids;
    // Walks apps_ rather than chosen_, because the set is ordered by id while the result must
    // follow the order of the list.
    for (const PickableApp& app : apps_)
        if (chosen_.count(app.id)) ids.push_back(app.id);
    finish(std::move(ids));
}

// With a and b picked, Return on c adds a and b but not c. With nothing picked, c becomes the
// whole choice, and no redraw is asked for because the picker finishes at once.
void AppPicker::addWith(const std::string& id) {
    if (chosen_.empty()) chosen_.insert(id);
    add();
}

// Returns true only for the key it used, a bare Escape; with a modifier held, Escape is left
// alone.
bool AppPicker::key(const KeyEvent& key) {
    if (key.key() != Key::escape || key.modifiers != 0) return false;
    cancel();
    return true;
}

View AppPicker::view() const {
    std::vector<View> rows;
    for (std::size_t i = 0; i < apps_.size(); ++i) {
        const std::string id = apps_[i].id;
        // view() is const, but its handlers must change the picker later, hence the cast. It
        // relies on the picker itself not being a const object.
        auto* self = const_cast<AppPicker*>(this);
        rows.push_back(appRow(
            apps_[i], icons_[i], chosen_.count(id) > 0, [self, id] { self->toggle(id); },
            [self, id] { self->addWith(id); }));
    }
    View list = apps_.empty()
                    ? View(typeStyle(Text("No apps found in this system's application folders."), TypeToken::body)
                               .foregroundColor(Role::textMuted())
                               .padding(EdgeInsets{16, 16, 16, 16}))
                    : View(ScrollView(ScrollViewSpec{.id = "apps.picker.scroll"},
                                      VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 2}, std::move(rows))
                                          .environment(arrowGroupKey, ArrowGroup{.id = "apps.picker.list"})
                                          .padding(EdgeInsets{4, 8, 4, 8})));
    auto* self = const_cast<AppPicker*>(this);
    const std::size_t count = chosen_.size();
    const StickerButtonStyle secondary{StickerButtonStyle::Kind::secondary, StickerButtonStyle::Size::regular, false,
                                       false};
    const StickerButtonStyle primary{StickerButtonStyle::Kind::primary, StickerButtonStyle::Size::regular, false,
                                     false};
    // The label counts only from two up: one pick reads "Add", three read "Add 3 apps". With none
    // picked the button is disabled, since an empty add would look like a cancel to `done_`.
    View addButton = stickerButton(
                         addId, ButtonLabel{count > 1 ? "Add " + std::to_string(count) + " apps" : "Add", ""},
                         [self] { self->add(); }, primary)
                         .environment(isEnabledKey, count > 0);
    View buttons = HStack(HStackSpec{.alignment = VAlign::center, .spacing = 8},
                          {typeStyle(Text(count == 0 ? "Choose one or more apps." : ""), TypeToken::caption)
                               .foregroundColor(Role::textMuted()),
                           Spacer(),
                           stickerButton(
                               cancelId, ButtonLabel{"Cancel", ""}, [self] { self->cancel(); }, secondary),
                           defaultAction(addButton)});
    // The list may grow without limit inside the fixed window size, so it takes the height left
    // between the title and the buttons.
    return VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 0},
                  {typeStyle(Text("Choose apps"), TypeToken::title).padding(EdgeInsets{20, 20, 12, 20}),
                   dashedRule(Role::rule()).padding(edgesHorizontal, 16),
                   list.frame(FlexFrameSpec{.maxHeight = unbounded}),
                   dashedRule(Role::rule()).padding(edgesHorizontal, 16), buttons.padding(EdgeInsets{12, 20, 16, 20})})
        .frame(FrameSpec{.width = width, .height = height})
        .background(ShapeView(ViewShape::rectangle(), Role::page()));
}

}  // namespace plumi::settingsui
