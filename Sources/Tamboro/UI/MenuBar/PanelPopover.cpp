#include <gtk/gtk.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Host/HostWindow.hpp"
#include "Platform/Host/ScreenSpace.hpp"
#include "Platform/Shell/ActiveWindowWatch.hpp"
#include "Platform/Shell/WindowFocus.hpp"
#include "Platform/Shell/WindowShape.hpp"
#include "Platform/View/Accessibility.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "Tamboro/App/MenuModel.hpp"
#include "Tamboro/UI/Design/AppearanceEnvironment.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/MenuBar/LinuxStatusItem.hpp"
#include "Tamboro/UI/MenuBar/PopoverMenuView.hpp"

namespace plumi {

namespace {

// Where a popover of `size` hangs from a click at `anchor` (display space,
// y down): centred under it, or above it when the click was in the lower
// half of its screen (a panel at the bottom), kept inside the work area.
platform::Rect placeAt(platform::Point anchor, platform::Size size) {
    const auto screens = platform::currentScreens();
    const platform::ScreenSpace space = platform::currentScreenSpace();
    platform::Rect area{anchor.x - size.width / 2, anchor.y + 6, size.width, size.height};
    for (const platform::Screen& screen : screens) {
        const platform::Rect frame = space.toDown(screen.frame);
        if (!frame.contains(anchor)) continue;
        const platform::Rect work = space.toDown(screen.workArea);
        if (anchor.y > frame.midY()) area.y = anchor.y - 6 - size.height;
        area.x = std::clamp(area.x, work.x, std::max(work.x, work.maxX() - size.width));
        area.y = std::clamp(area.y, work.y, std::max(work.y, work.maxY() - size.height));
        break;
    }
    return area;
}

// Where the popover shows as a window of its own: near the top right of the
// work area of the screen under the pointer.
platform::Rect placeNearTopRight(platform::Size size) {
    constexpr double margin = 12;
    platform::Point pointer{0, 0};
    if (GdkDisplay* display = gdk_display_get_default()) {
        int x = 0, y = 0;
        gdk_device_get_position(gdk_seat_get_pointer(gdk_display_get_default_seat(display)), nullptr, &x, &y);
        pointer = {double(x), double(y)};
    }
    const auto screens = platform::currentScreens();
    const platform::ScreenSpace space = platform::currentScreenSpace();
    std::optional<platform::Rect> work;
    for (const platform::Screen& screen : screens) {
        if (!work) work = space.toDown(screen.workArea);
        if (space.toDown(screen.frame).contains(pointer)) {
            work = space.toDown(screen.workArea);
            break;
        }
    }
    if (!work) return {margin, margin, size.width, size.height};
    return {std::max(work->x, work->maxX() - margin - size.width), work->y + margin, size.width, size.height};
}

class PanelPopover final : public PopoverWindow {
public:
    PanelPopover(platform::ViewResources& resources, std::function<Time()> now,
                 std::function<platform::Environment()> environment)
        : resources_(resources), now_(std::move(now)), environment_(std::move(environment)) {}
    ~PanelPopover() override {
        activeWatch_.reset();
        if (pendingClose_ != 0) g_source_remove(pendingClose_);
        if (pendingFocusCheck_ != 0) g_source_remove(pendingFocusCheck_);
        menu_.reset();
        for (auto* w : {panel_.get(), plain_.get()})
            if (w) g_signal_handlers_disconnect_by_data(w->widget(), this);
        ungrab();
    }

    void show(std::function<platform::View()> content, platform::Point anchor) override {
        if (!platform::startWindowing()) return;
        content_ = std::move(content);
        anchor_ = anchor;
        const platform::Environment env = environment();
        const platform::Size size = fittingSize(content_(), resources_, env);
        if (!panel_) panel_ = makeWindow(false, size);
        window_ = panel_.get();
        window_->setEnvironment(env);
        window_->setContent([this] { return content_(); });
        place(size);
        window_->show();
        grab();
        watchOtherApps();
    }

    void showAsWindow(std::function<platform::View()> content) override {
        if (!platform::startWindowing()) return;
        if (shown()) {
            if (window_ == plain_.get() && plainFocus_) plainFocus_->take();
            return;
        }
        if (!content) return;
        content_ = std::move(content);
        const platform::Environment env = environment();
        const platform::Size size = fittingSize(content_(), resources_, env);
        if (!plain_) {
            plain_ = makeWindow(true, size);
            // Each showing takes the keyboard: the user just asked for it,
            // and a window manager may hold back an app's own request.
            plainFocus_ = std::make_unique<platform::WindowFocus>(plain_->widget());
        }
        window_ = plain_.get();
        window_->setEnvironment(env);
        window_->setContent([this] { return content_(); });
        place(size);
        // Its own window takes the keyboard as any window does; no grab.
        window_->show();
        watchOtherApps();
    }

    void close() override {
        if (!shown()) return;
        activeWatch_.reset();
        closeMenu();
        ungrab();
        window_->hide();
        lastFocus_.reset();
        lastOrder_.clear();
        checkedLayout_.reset();
        didClose();
    }

    bool shown() const override { return window_ != nullptr && window_->isVisible(); }

    void invalidate() override {
        if (!shown()) return;
        // What the popover shows may have grown or shrunk (an action in
        // place, a new hold): it always takes its content's height.
        const platform::Environment env = environment();
        window_->setEnvironment(env);
        const platform::Size size = fittingSize(content_(), resources_, env);
        if (size != size_) place(size);
        window_->invalidate();
    }

    void popUpMenu(std::vector<platform::MenuItemSpec> items) override {
        if (!shown()) return;
        // Our own menu in the app's look, in a panel of its own under the
        // pointer; the popover's grab still closes everything on a click
        // outside the app's windows.
        items_ = std::move(items);
        PopoverMenuView view{items_, [this](std::size_t index) { choose(index); }};
        const platform::Environment env = environment_();
        const platform::Size size = fittingSize(view.body(), resources_, env);
        if (!menu_) {
            platform::HostWindowOptions options;
            options.size = size;
            options.panel = true;
            options.level = platform::WindowLevel::status;
            options.identifier = "tamboro.popover.menu";
            menu_ = std::make_unique<platform::HostWindow>(
                options, [] { return platform::View(); }, resources_);
            menu_->setAccessibleRole(platform::AccessibleRole::menu);
        }
        menu_->setEnvironment(env);
        menu_->setContent([view] { return view.body(); });
        platform::Point at = anchor_;
        const platform::ViewLayout* layout = window_->lastLayout();
        const auto& interaction = window_->interaction();
        if (auto control = interaction.focusVisible && layout && !interaction.focused.empty()
                               ? layout->control(interaction.focused)
                               : std::nullopt) {
            // Opened from the keyboard or a screen reader: under its control.
            const platform::Rect window = platform::currentScreenSpace().toDown(window_->frame());
            at = {window.x + control->frame.minX(), window.y + control->frame.maxY() + 4};
            keyboardMenu_ = true;
            opener_ = interaction.focused;
        } else if (GdkDisplay* display = gdk_display_get_default()) {
            keyboardMenu_ = false;
            opener_ = interaction.pressed.empty() ? interaction.hovered : interaction.pressed;
            int x = 0, y = 0;
            gdk_device_get_position(gdk_seat_get_pointer(gdk_display_get_default_seat(display)), nullptr, &x, &y);
            at = {double(x), double(y)};
        }
        // The menu and its window are called what the control that opened it is.
        const std::string name = accessibleName(opener_);
        menu_->setTitle(name);
        atk_object_set_name(gtk_widget_get_accessible(menu_->viewWidget()), name.c_str());
        menu_->setFrame(platform::currentScreenSpace().toUp(menuPlace(at, size)));
        if (!menu_->isComposited()) {
            platform::shapeToPicture(menu_->widget(), platform::render(view.body(), size, 1, now_(), env, &resources_),
                                     false);
        }
        menu_->show();
        // The control that opened it reads as expanded while it shows.
        window_->setEnvironment(environment());
        window_->invalidate();
        // From the keyboard its first item takes the focus at once; from
        // the pointer none has it until an arrow key moves there.
        menu_->focus({});
        if (keyboardMenu_) {
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (items_[i].separator || !items_[i].isEnabled()) continue;
                menu_->moveFocus(PopoverMenuView::itemId(i));
                break;
            }
        }
    }

private:
    // The popover's window: a panel hanging from the tray icon, or (`plain`)
    // an ordinary small window where no panel shows the icon.
    std::unique_ptr<platform::HostWindow> makeWindow(bool plain, platform::Size size) {
        platform::HostWindowOptions options;
        options.size = size;
        options.panel = !plain;
        options.level = plain ? platform::WindowLevel::normal : platform::WindowLevel::status;
        options.allWorkspaces = !plain;
        options.identifier = "tamboro.popover";
        options.title = "Tamboro";
        auto window = std::make_unique<platform::HostWindow>(
            options, [this] { return content_(); }, resources_);
        // The keys come here while it shows (the panel's grab takes the
        // keyboard): an open menu takes them first, then Escape closes the
        // popover.
        window->setKeyInterceptor([this](const platform::KeyEvent& key) { return menuKey(key); });
        window->setKeyHandler([this](const platform::KeyEvent& key) { return onKey(key); });
        window->setDrawnHandler([this] { keepFocus(); });
        g_signal_connect(window->widget(), "event", G_CALLBACK(+[](GtkWidget* widget, GdkEvent* event, gpointer self) {
                             return static_cast<PanelPopover*>(self)->onEvent(widget, event);
                         }),
                         this);
        if (plain) {
            // Losing the focus closes it, as a click outside closes the panel.
            g_signal_connect(window->widget(), "focus-out-event",
                             G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                                 static_cast<PanelPopover*>(self)->focusLeft();
                                 return FALSE;
                             }),
                             this);
        }
        return window;
    }

    // Checked once the focus has settled: it may only pass between the
    // window's own widgets.
    void focusLeft() {
        if (pendingFocusCheck_ != 0) return;
        pendingFocusCheck_ = g_timeout_add(
            50,
            +[](gpointer self) -> gboolean {
                auto* popover = static_cast<PanelPopover*>(self);
                popover->pendingFocusCheck_ = 0;
                if (popover->shown() && popover->window_ == popover->plain_.get() &&
                    !gtk_window_is_active(GTK_WINDOW(popover->window_->widget())))
                    popover->close();
                return G_SOURCE_REMOVE;
            },
            this);
    }

    // A choice can take away the control that had the focus (a pause
    // swaps "Pause" for "Resume now", "Resume now" goes when pressed): the
    // focus goes to the control that took its place in the focus order, else
    // to the next one, so the keyboard and a screen reader stay in the
    // popover. A press through the accessibility tree focuses the control and
    // runs it before a frame shows it focused: the control that has the focus
    // but is gone is the one that went.
    void keepFocus() {
        const platform::ViewLayout* layout = window_ ? window_->lastLayout() : nullptr;
        if (layout == nullptr) return;
        // Only a frame laid out anew can have other controls or another
        // focus: a frame that only moved what animates (the countdown's
        // seconds) leaves the focus order as it was.
        const std::pair<const platform::HostWindow*, std::uint64_t> laidOut{window_, window_->layoutCount()};
        if (checkedLayout_ == laidOut) return;
        checkedLayout_ = laidOut;
        const platform::InteractionState& interaction = window_->interaction();
        std::vector<std::string> order = layout->focusableControls();
        std::vector<std::string> before = std::exchange(lastOrder_, order);
        std::optional<FocusSpot> lost;
        if (!interaction.focused.empty()) {
            if (layout->control(interaction.focused)) {
                lastFocus_ = FocusSpot{interaction.focused, interaction.focusVisible};
                return;
            }
            lost = FocusSpot{interaction.focused, interaction.focusVisible};
        } else {
            lost = std::exchange(lastFocus_, std::nullopt);
            // Still there: the focus was put down on purpose.
            if (!lost || layout->control(lost->id)) return;
        }
        lastFocus_.reset();
        const std::string next = focusAfterLoss(before, order, lost->id);
        if (!next.empty()) focusOn(next, lost->visible);
    }

    // Where the focus goes when `lost` leaves the focus order `before` for
    // `after`: the control now just after the last of its predecessors still
    // shown (what took its place, else the one that came next), round to the
    // first when it was the last. Nothing for a control the last frame did
    // not show (the focus left from an earlier showing).
    static std::string focusAfterLoss(const std::vector<std::string>& before, const std::vector<std::string>& after,
                                      const std::string& lost) {
        const auto position = std::find(before.begin(), before.end(), lost);
        if (after.empty() || position == before.end()) return {};
        std::size_t at = 0;
        for (auto it = position; it != before.begin();) {
            --it;
            if (const auto kept = std::find(after.begin(), after.end(), *it); kept != after.end()) {
                at = static_cast<std::size_t>(kept - after.begin()) + 1;
                break;
            }
        }
        return at < after.size() ? after[at] : after.front();
    }

    void focusOn(const std::string& id, bool visible) {
        if (visible) window_->moveFocus(id);
        else window_->focus(id);
    }

    void place(platform::Size size) {
        size_ = size;
        const platform::Rect area = window_ == plain_.get() ? placeNearTopRight(size) : placeAt(anchor_, size);
        window_->setFrame(platform::currentScreenSpace().toUp(area));
        if (!window_->isComposited()) shape(size);
    }

    // Without a compositor the window cannot show the desktop through its
    // corners and shadow: it is cut to the sticker's outline instead.
    void shape(platform::Size size) {
        const platform::Image picture = platform::render(content_(), size, 1, now_(), environment_(), &resources_);
        platform::shapeToPicture(window_->widget(), picture, false);
    }

    // Another app coming to the front (a click on its window, a switch by
    // the keyboard) closes the popover; the app that was in front when it
    // opened, and this app itself, do not count.
    void watchOtherApps() {
        const std::optional<long> atOpen = platform::ActiveWindowWatch::activePid();
        activeWatch_ = std::make_unique<platform::ActiveWindowWatch>([this, atOpen](std::optional<long> pid) {
            if (!pid || pid == atOpen || *pid == static_cast<long>(::getpid())) return;
            // Not from inside the X event filter.
            if (pendingClose_ != 0) return;
            pendingClose_ = g_idle_add(
                +[](gpointer self) -> gboolean {
                    auto* popover = static_cast<PanelPopover*>(self);
                    popover->pendingClose_ = 0;
                    popover->close();
                    return G_SOURCE_REMOVE;
                },
                this);
        });
    }

    void closeMenu() {
        if (menu_) menu_->hide();
        if (opener_.empty()) return;
        opener_.clear();
        if (window_) {
            window_->setEnvironment(environment());
            window_->invalidate();
        }
    }

    // What a screen reader calls a control of the popover.
    std::string accessibleName(const std::string& id) const {
        const platform::ViewLayout* layout = window_ ? window_->lastLayout() : nullptr;
        if (layout == nullptr || id.empty()) return "";
        for (const platform::AccessibleElement& element : layout->accessibleElements())
            if (element.id == id) return element.info.label;
        return "";
    }

    // The app's environment, and which control's menu is open.
    platform::Environment environment() const {
        platform::Environment env = environment_();
        if (!opener_.empty() && menu_ && menu_->isVisible()) env = env.with(platform::openedByKey, opener_);
        return env;
    }

    // While a menu shows it takes every key, as a GTK menu does: Escape puts
    // it away and the focus stays on the control that opened it.
    bool menuKey(const platform::KeyEvent& key) {
        if (!menu_ || !menu_->isVisible()) return false;
        if (key.key() == platform::Key::escape) {
            closeMenu();
            return true;
        }
        // An item chosen may close the popover.
        menu_->keyPressed(key);
        return true;
    }

    bool onKey(const platform::KeyEvent& key) {
        if (key.key() == platform::Key::escape && key.modifiers == 0) {
            close();
            return true;
        }
        return false;
    }

    // The item runs after its menu is gone: it may close the popover. The
    // focus goes back to the control that opened the menu first.
    void choose(std::size_t index) {
        if (window_ && !opener_.empty()) {
            focusOn(opener_, keyboardMenu_ || window_->interaction().focusVisible);
            if (window_->lastLayout() && window_->lastLayout()->control(opener_))
                lastFocus_ = FocusSpot{opener_, keyboardMenu_};
        }
        closeMenu();
        auto items = std::move(items_);
        items_.clear();
        if (index < items.size() && items[index].action) items[index].action();
    }

    // Under the pointer, kept inside the screen's work area.
    static platform::Rect menuPlace(platform::Point at, platform::Size size) {
        platform::Rect area{at.x, at.y, size.width, size.height};
        const platform::ScreenSpace space = platform::currentScreenSpace();
        for (const platform::Screen& screen : platform::currentScreens()) {
            const platform::Rect frame = space.toDown(screen.frame);
            if (!frame.contains(at)) continue;
            const platform::Rect work = space.toDown(screen.workArea);
            area.x = std::clamp(area.x, work.x, std::max(work.x, work.maxX() - size.width));
            area.y = std::clamp(area.y, work.y, std::max(work.y, work.maxY() - size.height));
            break;
        }
        return area;
    }

    gboolean onEvent(GtkWidget* widget, GdkEvent* event) {
        if (event->type != GDK_BUTTON_PRESS) return FALSE;
        const double x = event->button.x, y = event->button.y;
        const bool inside = event->button.window == gtk_widget_get_window(widget) && x >= 0 && y >= 0 &&
                            x < gtk_widget_get_allocated_width(widget) && y < gtk_widget_get_allocated_height(widget);
        if (inside) {
            // A click elsewhere in the popover puts an open menu away.
            closeMenu();
            return FALSE;
        }
        closeMenu();
        clickedOutside();
        return TRUE;
    }

    // While open, clicks anywhere come here, so one outside closes it.
    void grab() {
        GdkWindow* gdk = gtk_widget_get_window(window_->widget());
        GdkDisplay* display = gdk_display_get_default();
        if (gdk == nullptr || display == nullptr) return;
        GdkSeat* seat = gdk_display_get_default_seat(display);
        // The keyboard too: the popover takes it when it opens and the
        // grab's end gives it back to whatever had it.
        grabbed_ = gdk_seat_grab(seat, gdk, GDK_SEAT_CAPABILITY_ALL, TRUE, nullptr, nullptr, nullptr, nullptr) ==
                   GDK_GRAB_SUCCESS;
    }

    void ungrab() {
        if (!grabbed_) return;
        grabbed_ = false;
        if (GdkDisplay* display = gdk_display_get_default()) gdk_seat_ungrab(gdk_display_get_default_seat(display));
    }

    platform::ViewResources& resources_;
    std::function<Time()> now_;
    std::function<platform::Environment()> environment_;
    std::function<platform::View()> content_;
    platform::Point anchor_;
    platform::Size size_;
    std::unique_ptr<platform::ActiveWindowWatch> activeWatch_;
    unsigned pendingClose_ = 0;
    std::unique_ptr<platform::HostWindow> panel_;
    std::unique_ptr<platform::HostWindow> plain_;
    std::unique_ptr<platform::WindowFocus> plainFocus_;
    platform::HostWindow* window_ = nullptr;  // the one in use
    std::unique_ptr<platform::HostWindow> menu_;
    unsigned pendingFocusCheck_ = 0;
    // Where the focus was at the last frame, and the focus order then, to
    // find it a place when its control goes.
    struct FocusSpot {
        std::string id;
        bool visible = false;
    };
    std::optional<FocusSpot> lastFocus_;
    std::vector<std::string> lastOrder_;
    // The window and layout keepFocus last looked at.
    std::optional<std::pair<const platform::HostWindow*, std::uint64_t>> checkedLayout_;
    std::vector<platform::MenuItemSpec> items_;
    bool grabbed_ = false;
    bool keyboardMenu_ = false;
    std::string opener_;  // the control whose menu shows
};

}  // namespace

std::unique_ptr<PopoverWindow> makePopoverWindow(platform::ViewResources& resources, std::function<Time()> now,
                                                 std::function<platform::Environment()> environment) {
    if (!environment) environment = [] { return platform::withSystemLook({}, platform::SystemLook::current()); };
    return std::make_unique<PanelPopover>(resources, std::move(now), std::move(environment));
}

std::unique_ptr<StatusItem> makeStatusItem(MenuModel& model, platform::ViewResources& resources) {
    StatusItem::Parts parts;
    parts.tray = makeTrayIcon();
    // The popover follows the app's appearance, like every other surface.
    parts.popover = makePopoverWindow(resources, model.clock(),
                                      [&model] { return appearanceEnvironment(model.settings().appearance); });
    parts.ownProcess = static_cast<long>(::getpid());
    parts.darkPanel = [] { return MenuBarIcon::isDark(platform::SystemLook::current().scheme); };
    return std::make_unique<StatusItem>(model, std::move(parts));
}

}  // namespace plumi
