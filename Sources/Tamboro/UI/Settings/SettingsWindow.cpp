/*
 * Holds the state of one settings visit and turns it into views. User actions and model changes
 * alter the fields and then call changed(), which asks the host to draw; the host's next view()
 * builds the tree from those fields. Model notices pass through modelChanged, which handles a
 * stored deep link first and otherwise redraws only if the property affects what is shown. Fades
 * are kept as shared start times that the view closures read frame by frame, so running one needs
 * no state changes here.
 */
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

#include "Tamboro/UI/Settings/SettingsMenu.hpp"

#include <algorithm>

#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/App/Services/LoginItem.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "Tamboro/UI/Design/MotionFrames.hpp"
#include "Tamboro/UI/Design/PageGround.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"

namespace plumi::settingsui {

using namespace platform;

namespace {

// Where a fade counts from in this frame; the first live frame fixes it.
Time fadeSince(const Environment& env, SettingsWindow::FadeStart& start) {
    if (env[fixedClockKey]) return start.model;
    // Written through the shared FadeStart, so later frames and rebuilt views holding the same
    // pointer go on with the fade instead of starting it over.
    if (!start.frame) start.frame = env[frameTimeKey];
    return *start.frame;
}

}  // namespace

// Subscribes only after the login state and both mascots are set, so a notice finds a complete
// window.
SettingsWindow::SettingsWindow(SettingsModel& model, SettingsWindowServices services)
    : model_(model), services_(std::move(services)) {
    if (services_.loginItem) loginOn_ = services_.loginItem->isEnabled();
    headerMascot_ = std::make_shared<PlumiViewState>(model_.clock());
    sidebarMascot_ = std::make_shared<PlumiViewState>(model_.clock());
    subscription_ = model_.registrar().subscribe([this](ModelProperty property) { modelChanged(property); });
    // A turn stored before the window was shown is handled at once.
    handleTurn();
}

// The subscribed callback holds this, so it must be gone before the window is. Delayed work from
// show() is covered separately by alive_.
SettingsWindow::~SettingsWindow() { model_.registrar().unsubscribe(subscription_); }

void SettingsWindow::changed() {
    if (services_.invalidate) services_.invalidate();
}

// The day is cut to its start so that two glances compare equal all day: 14:05 and 14:06 give the
// same value, while midnight or a new mood gives another.
SettingsWindow::Glance SettingsWindow::glance() const {
    return Glance{.mood = model_.mood(), .day = model_.calendar().startOfDay(model_.now())};
}

void SettingsWindow::modelChanged(ModelProperty property) {
    // Looks for a turn whichever property was announced; handling it redraws anyway, so the
    // property needs no further check.
    if (model_.settingsTurn()) {
        handleTurn();
        return;
    }
    if (shows(property)) changed();
}

// Decides by the property's row in the table. For glanced properties it compares the present
// glance with the one view() stored, and before the first view there is nothing to compare, so the
// answer is yes.
bool SettingsWindow::shows(ModelProperty property) const {
    switch (rowOf(property).settingsPage) {
        case SettingsSight::unread: return false;
        case SettingsSight::whole: return true;
        // The tick writes the time again every second: unless the glance
        // moved, nothing on the pages did.
        case SettingsSight::glanced: return !shownGlance_ || *shownGlance_ != glance();
    }
    // Reached only by a value outside the enumerators; drawing once too often is the harmless
    // answer.
    return true;
}

// Applies a deep link in order: page, page fields, row, crew anchor, redraw.
void SettingsWindow::handleTurn() {
    const std::optional<SettingsTurn> turn = model_.settingsTurn();
    if (!turn) return;
    // Compared before tab_ is overwritten, so a link to the page already open doesn't fade it in
    // again.
    if (tab_ != rawValue(turn->page)) pageFade_ = fadeStarting();
    tab_ = rawValue(turn->page);
    pageAppeared();
    if (turn->row) show(*turn->row, turn->page);
    if (turn->crew) {
        // A turn without a crew anchor leaves the earlier one in place.
        crew_ = turn->crew;
        scrollRequest_ = ScrollRequest{"settings.top", UnitPoint::top(), ++scrollSerial_};
    }
    changed();
    // A turn left in the model would be handled again at the next notice, because modelChanged
    // looks for one first.
    model_.setSettingsTurn(std::nullopt);
}

void SettingsWindow::pageAppeared() {
    // Reads tab_, so callers set the tab before calling this.
    if (shownPage(tab_) != SettingsPage::plumi) return;
    // The name field opens on the mascot's name; the fill goes through the
    // rename like any edit.
    std::string name = model_.life().name;
    texts_[plumiNameField] = name;
    model_.renamePlumi(std::move(name));
}

// Timeline from the call: the page unfolds at 0 s, the row is scrolled to and lights up at 0.4 s,
// and the flash begins to fade out at 2.0 s. Without a scheduler only the unfolding happens.
void SettingsWindow::show(const std::string& row, SettingsPage page) {
    unfolded_.insert(page);
    if (!services_.scheduler) return;
    auto scheduler = services_.scheduler;
    // The delay gives the unfolded rows time to be built before the scroll looks for one. The
    // guard ties the callback to this window's lifetime, as the user may close it in between.
    scheduler->after(0.4, alive_.guard([this, row, scheduler] {
        scrollToRow(row);
        highlight_ = row;
        flashFade_ = fadeStarting();
        changed();
        scheduler->after(1.6, alive_.guard([this] {
            // Copied before highlight_ is reset, since withEnvironment needs to know which row is
            // fading out.
            fadingHighlight_ = highlight_;
            flashFade_ = fadeStarting();
            highlight_.reset();
            changed();
        }));
    }));
}

void SettingsWindow::scrollToRow(const std::string& row) {
    // The row's middle to the middle of the page, as far as the page's ends allow.
    scrollRequest_ = ScrollRequest{row, UnitPoint::center(), ++scrollSerial_};
}

// Switches the page without a fade; select() starts one first and then comes here.
void SettingsWindow::setTab(int tab) {
    tab_ = tab;
    // A request left over from the old page must not act on the new page's scroll view.
    scrollRequest_.reset();
    pageAppeared();
    changed();
}

// The switch follows what the system reports after the attempt, so a refused change leaves it at
// its old position while the error goes to the model.
void SettingsWindow::setLoginOn(bool on) {
    if (!services_.loginItem) return;
    model_.setLoginItemError(services_.loginItem->set(on));
    // The system's answer, not a change by the user: no second call.
    loginOn_ = services_.loginItem->isEnabled();
    changed();
}

// --- Popovers, menus, text ---------------------------------------------------

void SettingsWindow::showMenu(const std::string& anchor, const std::string& name, std::vector<MenuEntry> entries) {
    // The entries are copied into the closure, which outlives this call and runs each time the
    // overlay is built. The close action is supplied by overlayLayer.
    showPopover(anchor, [anchor, name, entries](std::function<void()> close) {
        return SettingsMenu{.anchor = anchor, .name = name, .entries = entries, .close = std::move(close)}.body();
    });
}

// There is one slot for popovers and menus, so opening one replaces whatever was open.
void SettingsWindow::showPopover(const std::string& anchor, PopoverContent content) {
    popover_ = std::make_shared<PopoverContent>(std::move(content));
    popoverAnchor_ = anchor;
    changed();
}

void SettingsWindow::closePopover() {
    popover_.reset();
    changed();
}

// An unknown field reads as empty text and isn't added to the map.
std::string SettingsWindow::text(const std::string& field) const {
    auto it = texts_.find(field);
    return it == texts_.end() ? std::string() : it->second;
}

// Changes only the window's copy of the text; passing an edit on to the model is left to the page.
void SettingsWindow::setText(const std::string& field, std::string value) {
    texts_[field] = std::move(value);
    changed();
}

void SettingsWindow::focus(const std::string& field) {
    focused_ = field;
    changed();
}

void SettingsWindow::chooseApps(std::function<void(std::vector<std::string>)> chosen) {
    // Checked first, so the picker never opens for a result nobody takes.
    if (!services_.chooseApps || !chosen) return;
    services_.chooseApps([own = services_.ownAppId, chosen = std::move(chosen)](std::vector<std::string> ids) {
        // Tamboro never waits for itself.
        std::erase(ids, own);
        // A cancelled picker gives an empty list, and so does a choice of nothing but the app
        // itself; in both cases the callback isn't called and the list stays as it was.
        if (!ids.empty()) chosen(std::move(ids));
    });
}

std::optional<platform::InstalledApp> SettingsWindow::findApp(const std::string& entry) const {
    if (!services_.findApp) return std::nullopt;
    return services_.findApp(entry);
}

// Returns true only when the key was used, so Escape with nothing open stays available to the
// host.
bool SettingsWindow::key(const KeyEvent& key) {
    if (key.key() == Key::escape && popover_) {
        closePopover();
        return true;
    }
    return false;
}

// --- The view --------------------------------------------------------------

View SettingsWindow::header(SettingsPage page) {
    const SettingsPageInfo& info = pageInfo(page);
    std::vector<View> parts{VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 8},
                                   {typeStyle(Text(info.title), TypeToken::windowTitle),
                                    typeStyle(Text(headerLine(page, model_.statusItemShown())), TypeToken::body)
                                        .foregroundColor(Role::textMuted())
                                        .fixedSize(false, true)})
                                .layoutPriority(1),
                            Spacer()};
    // Only pages that name a mood get a mascot. All of them share headerMascot_, so its memory
    // carries over from page to page.
    if (info.headerMood) {
        PlumiViewInputs inputs{model_.today(), *info.headerMood, std::nullopt, true, std::nullopt, false};
        parts.push_back(View(PlumiView(inputs, headerMascot_))
                            .frame(FrameSpec{.width = 88, .height = 88})
                            .id("settings.header.plumi"));
    }
    // The id is the target of the scroll to the top that handleTurn requests for a crew link.
    return HStack(HStackSpec{.alignment = VAlign::center, .spacing = 16}, std::move(parts)).id("settings.top");
}

View SettingsWindow::content(SettingsPage page) {
    switch (page) {
        case SettingsPage::reminders: return remindersPage(model_);
        case SettingsPage::smartPause: return smartPausePage(model_);
        case SettingsPage::general: return generalPage(model_, this);
        case SettingsPage::plumi: return plumiPage(model_, crew_, this);
        // Leaves the switch for the return below, which also covers a value outside the
        // enumerators. With no default case, a compiler can warn about a page that isn't handled.
        case SettingsPage::breaks: break;
    }
    return breaksPage(model_);
}

View SettingsWindow::column() {
    const SettingsPage page = shownPage(tab_);
    // A new page fades in from 8 pt lower (the fade alone with Reduce Motion);
    // the old one goes at once.
    View stack = VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 32}, {header(page), content(page)});
    const Motion::Curve curve{0.4, 0.2, 0, 0, 1};
    // The stack is built once outside the closures, and frames only change its opacity and offset.
    // The start is captured as a shared pointer, so a later page change, which makes a new one,
    // leaves this view's fade alone.
    View arriving = EnvironmentReader([stack, start = pageFade_, curve](const Environment& env) {
        const bool still = env[reduceMotionKey];
        const Time since = fadeSince(env, *start);
        return motionFrames(since + curve.duration, [stack, since, curve, still](std::optional<Time> t) {
            // With no time given the page counts as arrived. At p = 0.25 it has a quarter of its
            // opacity and sits 8 * 0.75 = 6 pt low; from 1 on the plain stack is returned without
            // either modifier.
            const double p = t ? curve.value(*t - since) : 1.0;
            if (p >= 1) return stack;
            return stack.opacity(p).offset(0, still ? 0 : 8 * (1 - p));
        });
    });
    return arriving.padding(EdgeInsets{40, 32, 32, 32})
        .frame(FlexFrameSpec{.maxWidth = unbounded, .alignment = Alignment::topLeading()})
        .fixedSize(false, true)
        .id("settings.column");
}

View SettingsWindow::overlayLayer() {
    if (!popover_) return View();
    // This copy keeps the content alive while it runs, even if it closes the popover and so resets
    // popover_.
    auto content = popover_;
    auto close = [this] { closePopover(); };
    View box = sticker((*content)(close).background(Fill(ShapeStyle(Role::page()))), Surface::card, Radius::control,
                       Lift::raised, true, false);
    // The same close action serves the content's own controls and the popover's dismissal, so both
    // end in closePopover().
    return Popover(PopoverSpec{.anchor = popoverAnchor_, .id = "settings.popover", .dismiss = close},
                   box.id("settings.popover"));
}

// Must be called again after each change(), since the result is a snapshot of the fields. The
// fixed width of 800 less the sidebar's 212 leaves 588 for the page.
View SettingsWindow::view() {
    View scroller =
        ScrollView(ScrollViewSpec{.id = scrollId(), .scrollTo = scrollRequest_}, column()).background(pageGround());
    // Remembers what this build shows, which is what shows() holds later ticks against.
    shownGlance_ = glance();
    View sidebar = settingsSidebar(
        model_, tab_, [this](int t) { select(t); }, sidebarMascot_);
    View frame = HStack(HStackSpec{.alignment = VAlign::center, .spacing = 0}, {sidebar, scroller})
                     .frame(FlexFrameSpec{
                         .minWidth = width, .maxWidth = width, .minHeight = minHeight, .maxHeight = unbounded})
                     .background(pageGround())
                     .overlay(overlayLayer());
    return withEnvironment(frame);
}

// Wraps the whole tree, sidebar and popover included, so every part finds the fold state, this
// window's actions and the current flash in its environment.
View SettingsWindow::withEnvironment(const View& view) {
    const SettingsPage page = shownPage(tab_);
    // The binding hands out the set of open folds, and a write replaces the whole set, so a page
    // must pass back the other pages' entries along with its own.
    UnfoldedBinding unfolded{unfolded_, [this](std::set<SettingsPage> pages) {
                                 unfolded_ = std::move(pages);
                                 changed();
                             }};
    View inner = view.environment(settingsUnfoldedKey, unfolded)
                     .environment(settingsUiKey, static_cast<SettingsUi*>(this))
                     .foregroundColor(Role::text());
    // The flash fades in over 0.4 s and out over 0.3 s, with Reduce Motion too.
    const std::optional<std::string> lit = highlight_ ? highlight_ : fadingHighlight_;
    // Nothing has flashed during this visit yet, so no frame closure is needed.
    if (!lit) return inner.environment(settingsHighlightKey, std::optional<SettingsHighlight>());
    const bool in = highlight_.has_value();
    const Motion::Curve curve = in ? Motion::Curve{0.4, 0.2, 0, 0, 1} : Motion::Curve{0.3, 0.4, 0, 0.6, 1};
    const SettingsHighlight base{*lit, pageInfo(page).accent};
    return EnvironmentReader([inner, base, in, start = flashFade_, curve](const Environment& env) {
        const Time since = fadeSince(env, *start);
        return motionFrames(since + curve.duration, [inner, base, in, since, curve](std::optional<Time> t) {
            const double p = t ? curve.value(*t - since) : 1.0;
            SettingsHighlight h = base;
            // Fading out runs the same progress backwards: at p = 0.25 the strength is 0.75. It
            // ends at 0, so the finished flash is invisible although fadingHighlight_ still names
            // its row.
            h.strength = in ? p : 1 - p;
            return inner.environment(settingsHighlightKey, std::optional<SettingsHighlight>(h));
        });
    });
}

}  // namespace plumi::settingsui
