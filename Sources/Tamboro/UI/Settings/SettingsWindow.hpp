#pragma once

// The settings window's root view and the state of one visit: the shown
// page, the crew anchor of a deep link, the open folds, the flashed row,
// the scroll position and an open menu or popover. The shell makes a new
// one for every visit of the window, so each visit starts fresh.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Platform/View/Views.hpp"
#include "Tamboro/App/SettingsModel.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"
#include "Tamboro/UI/Settings/SettingsEnvironment.hpp"

namespace plumi {
class PlumiViewState;
}  // namespace plumi

namespace plumi::app {
class LoginItem;
}

namespace plumi::settingsui {

struct SettingsWindowServices {
    // Runs the scroll-and-flash of a deep link; without one it never runs.
    std::shared_ptr<Scheduler> scheduler;
    // The system login item behind "Open Tamboro when I log in"; none: the switch stays off.
    app::LoginItem* loginItem = nullptr;
    // Plays the volume sample; none: silent.
    std::function<void(double volume)> playSample;
    // Opens the app picker of the app lists; it hands the desktop-entry ids
    // chosen to its argument when it closes (none when cancelled).
    std::function<void(std::function<void(std::vector<std::string>)>)> chooseApps;
    // The installed app of a list entry; none: every entry reads "not installed".
    std::function<std::optional<platform::InstalledApp>(const std::string&)> findApp;
    // The app's own desktop-entry id, never added to a list.
    std::string ownAppId = "tamboro";
    // Asks the host to draw again (state changed outside the model).
    std::function<void()> invalidate;
    // The crew page of the Plumi page; none: a marked empty slot.
    std::function<platform::View(std::optional<CrewAnchor>)> crew;
};

class SettingsWindow final : public SettingsUi {
public:
    // When a timed fade began: the first live frame that draws it takes its
    // time from the frame clock; a still drawn at a fixed time counts from
    // the model's time of the change.
    struct FadeStart {
        Time model;
        std::optional<Time> frame;
    };

    static constexpr double width = 800;
    static constexpr double minHeight = 640;
    static constexpr double sidebarWidth = 212;

    // The window reads and sends through `SettingsModel`; the whole model
    // goes only to the smart-pause page, for the "Don't wait" controls it
    // shares with the menu (UI/BreakScreen/DontWaitControls), which take it.
    SettingsWindow(SettingsModel& model, SettingsWindowServices services);
    ~SettingsWindow() override;
    SettingsWindow(const SettingsWindow&) = delete;
    SettingsWindow& operator=(const SettingsWindow&) = delete;

    // The root view, built from the current state.
    platform::View view();
    // Escape closes an open menu or popover; keys reach focused fields through the host.
    bool key(const platform::KeyEvent& key);

    // --- State (read by tests and the developer renders) ---
    int tab() const { return tab_; }
    void setTab(int tab);
    // The user chose a page: it fades in.
    void select(int tab) {
        if (tab != tab_) pageFade_ = fadeStarting();
        setTab(tab);
    }
    const std::optional<CrewAnchor>& crew() const { return crew_; }
    const std::set<SettingsPage>& unfolded() const { return unfolded_; }
    const std::optional<std::string>& highlight() const { return highlight_; }
    // The page's scroll view: a new page starts at its top.
    std::string scrollId() const { return "settings.scroll." + std::to_string(tab_); }
    bool popoverShown() const { return popover_ != nullptr; }
    std::optional<bool> loginOn() const { return loginOn_; }
    void setLoginOn(bool on);

    // Handles the model's stored turn, if any, and clears it.
    void handleTurn();
    // Unfolds the page; 0.4 s later scrolls to the row and flashes it for 1.6 s.
    void show(const std::string& row, SettingsPage page);

    // SettingsUi
    void showMenu(const std::string& anchor, const std::string& name, std::vector<MenuEntry> entries) override;
    void showPopover(const std::string& anchor, PopoverContent content) override;
    void closePopover() override;
    std::string text(const std::string& field) const override;
    void setText(const std::string& field, std::string value) override;
    void focus(const std::string& field) override;
    void chooseApps(std::function<void(std::vector<std::string>)> chosen) override;
    std::optional<platform::InstalledApp> findApp(const std::string& entry) const override;

    SettingsModel& model() { return model_; }
    const SettingsWindowServices& services() const { return services_; }

    // What the pages make of the properties they read only in part (the
    // rows marked `SettingsSight::glanced`): the mascot's mood, which the
    // passing time moves as well, and the day the crew page marks as today.
    // A change of such a property that leaves it as it was draws nothing
    // again; what the pages read whole draws again at once.
    struct Glance {
        PlumiMood mood = PlumiMood::idle;
        Time day;
        friend bool operator==(const Glance&, const Glance&) = default;
    };
    Glance glance() const;

private:
    // The model announced a change of `property`: draws again when the
    // window shows it.
    void modelChanged(ModelProperty property);
    // Whether the change of `property` moved what the pages show, by its row.
    bool shows(ModelProperty property) const;
    platform::View column();
    platform::View header(SettingsPage page);
    platform::View content(SettingsPage page);
    platform::View overlayLayer();
    platform::View withEnvironment(const platform::View& view);
    void scrollToRow(const std::string& row);
    void changed();
    // Fills the fields of the page just shown from the model.
    void pageAppeared();

    SettingsModel& model_;
    SettingsWindowServices services_;
    std::uint64_t subscription_ = 0;
    int tab_ = 0;
    std::optional<CrewAnchor> crew_;
    std::set<SettingsPage> unfolded_;
    std::optional<std::string> highlight_;
    std::optional<platform::ScrollRequest> scrollRequest_;
    std::uint64_t scrollSerial_ = 0;
    // The flash's fade in or out, whichever runs.
    std::shared_ptr<FadeStart> flashFade_ = std::make_shared<FadeStart>();
    // The row whose flash is fading out.
    std::optional<std::string> fadingHighlight_;
    // When the shown page came, for its fade; the first page shows at rest.
    std::shared_ptr<FadeStart> pageFade_ = std::make_shared<FadeStart>(FadeStart{.frame = Time{}});
    std::shared_ptr<FadeStart> fadeStarting() const {
        return std::make_shared<FadeStart>(FadeStart{.model = model_.now()});
    }
    std::shared_ptr<PopoverContent> popover_;
    std::string popoverAnchor_;
    std::map<std::string, std::string> texts_;
    std::optional<bool> loginOn_;
    std::string focused_;
    // The two living mascots (the page's header, the sidebar's tile) keep
    // their memory between frames, so each paces its frames to its motion.
    std::shared_ptr<PlumiViewState> headerMascot_;
    std::shared_ptr<PlumiViewState> sidebarMascot_;
    // What the last built view showed of the passing moment.
    std::optional<Glance> shownGlance_;
    LifetimeGuard alive_;
};

// The sidebar column and its status block.
platform::View settingsSidebar(SettingsModel& model, int tab, std::function<void(int)> select,
                               std::shared_ptr<PlumiViewState> mascot = nullptr);
platform::View sidebarStatus(SettingsModel& model);

// The pages.
platform::View breaksPage(SettingsModel& model);
platform::View remindersPage(SettingsModel& model);
platform::View smartPausePage(SettingsModel& model);
// The Auto-pause page's lines where the desktop gives no idle time, and
// where it tells no key presses (the typing row's detail).
extern const char* const timeAwayUnseenLine;
extern const char* const keyPressesUnseenLine;
platform::View generalPage(SettingsModel& model, SettingsWindow* window);
// The Plumi page's name field.
inline const std::string plumiNameField = "settings.plumi.name";
platform::View plumiPage(SettingsModel& model, std::optional<CrewAnchor> crew, SettingsWindow* window);

// Parts of the pages.
platform::View appListCard(SettingsModel& model, const std::string& title, const std::string& footer,
                           std::vector<std::string> PlumiSettings::*field);
platform::View dayRow(SettingsModel& model, std::size_t index);
platform::View sameHoursButton(SettingsModel& model);
platform::View revealStrip(SettingsModel& model);
platform::View flavorCard(SettingsModel& model, const std::string& title, const std::vector<PlumiBase>& flavors,
                          const std::string& footer);
std::string sameHoursHelp(const PlumiSettings& settings, const Calendar& calendar);
// The "Right now" card and the values of its rows.
platform::View liveStatusCard(SettingsModel& model);
struct LiveStatusTexts {
    std::string microphone, camera, screen, video, game;
};
LiveStatusTexts liveStatusTexts(const DetectorStatus& status);
std::string notSharingLine(const DetectorStatus::NotSharing& capturer);
// The name of a desktop entry's app, or a guess from a reverse-DNS id.
std::string appName(const std::string& entry);

}  // namespace plumi::settingsui
