#include <gtk/gtk.h>

#include <unistd.h>

#include <algorithm>

#include "Platform/Host/HostWindow.hpp"
#include "Platform/Host/ScreenSpace.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/MenuBar/LinuxStatusItem.hpp"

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

class PanelPopover final : public PopoverWindow {
public:
    explicit PanelPopover(platform::ViewResources& resources) : resources_(resources) {}
    ~PanelPopover() override {
        if (menu_) gtk_widget_destroy(menu_);
        if (window_) g_signal_handlers_disconnect_by_data(window_->widget(), this);
        ungrab();
    }

    void show(std::function<platform::View()> content, platform::Point anchor) override {
        if (!platform::startWindowing()) return;
        content_ = std::move(content);
        const platform::Environment env = platform::withSystemLook({}, platform::SystemLook::current());
        const platform::Size size = fittingSize(content_(), resources_, env);
        if (!window_) {
            platform::HostWindowOptions options;
            options.size = size;
            options.panel = true;
            options.level = platform::WindowLevel::status;
            options.identifier = "tamboro.popover";
            window_ = std::make_unique<platform::HostWindow>(options, [this] { return content_(); }, resources_);
            g_signal_connect(window_->widget(), "event", G_CALLBACK(+[](GtkWidget* widget, GdkEvent* event, gpointer self) {
                                 return static_cast<PanelPopover*>(self)->onEvent(widget, event);
                             }),
                             this);
        }
        window_->setEnvironment(env);
        window_->setContent([this] { return content_(); });
        window_->setFrame(platform::currentScreenSpace().toUp(placeAt(anchor, size)));
        window_->show();
        grab();
    }

    void close() override {
        if (!shown()) return;
        ungrab();
        window_->hide();
        didClose();
    }

    bool shown() const override { return window_ && window_->isVisible(); }

    void invalidate() override {
        if (shown()) window_->invalidate();
    }

    void popUpMenu(std::vector<platform::MenuItemSpec> items) override {
        if (!shown()) return;
        if (menu_) gtk_widget_destroy(menu_);
        items_ = std::move(items);
        menu_ = gtk_menu_new();
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const auto& details = items_[i];
            GtkWidget* item = details.separator ? gtk_separator_menu_item_new()
                                             : gtk_menu_item_new_with_label(details.title.c_str());
            if (!details.separator) {
                gtk_widget_set_sensitive(item, details.isEnabled());
                g_object_set_data(G_OBJECT(item), "tamboro-index", GSIZE_TO_POINTER(i));
                g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* item, gpointer self) {
                                     auto* popover = static_cast<PanelPopover*>(self);
                                     const auto index = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(item), "tamboro-index"));
                                     // Run after the menu is gone: the action may close the popover.
                                     popover->chosen_ = index;
                                 }),
                                 this);
            }
            gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item);
        }
        gtk_widget_show_all(menu_);
        g_signal_connect(menu_, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer self) {
                             g_idle_add(+[](gpointer data) -> gboolean {
                                 static_cast<PanelPopover*>(data)->menuClosed();
                                 return G_SOURCE_REMOVE;
                             }, self);
                         }),
                         this);
        ungrab();  // the menu takes its own grab
        gtk_menu_attach_to_widget(GTK_MENU(menu_), window_->widget(), nullptr);
        gtk_menu_popup_at_pointer(GTK_MENU(menu_), nullptr);
    }

private:
    void menuClosed() {
        if (menu_) {
            gtk_widget_destroy(menu_);
            menu_ = nullptr;
        }
        const auto chosen = chosen_;
        chosen_.reset();
        auto items = std::move(items_);
        items_.clear();
        if (shown()) grab();
        if (chosen && *chosen < items.size() && items[*chosen].action) items[*chosen].action();
    }

    gboolean onEvent(GtkWidget* widget, GdkEvent* event) {
        if (event->type != GDK_BUTTON_PRESS) return FALSE;
        const double x = event->button.x, y = event->button.y;
        const bool inside = event->button.window == gtk_widget_get_window(widget) && x >= 0 && y >= 0 &&
                            x < gtk_widget_get_allocated_width(widget) && y < gtk_widget_get_allocated_height(widget);
        if (inside) return FALSE;
        clickedOutside();
        return TRUE;
    }

    // While open, clicks anywhere come here, so one outside closes it.
    void grab() {
        GdkWindow* gdk = gtk_widget_get_window(window_->widget());
        GdkDisplay* display = gdk_display_get_default();
        if (gdk == nullptr || display == nullptr) return;
        GdkSeat* seat = gdk_display_get_default_seat(display);
        grabbed_ = gdk_seat_grab(seat, gdk, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr, nullptr,
                                 nullptr) == GDK_GRAB_SUCCESS;
    }

    void ungrab() {
        if (!grabbed_) return;
        grabbed_ = false;
        if (GdkDisplay* display = gdk_display_get_default()) gdk_seat_ungrab(gdk_display_get_default_seat(display));
    }

    platform::ViewResources& resources_;
    std::function<platform::View()> content_;
    std::unique_ptr<platform::HostWindow> window_;
    GtkWidget* menu_ = nullptr;
    std::vector<platform::MenuItemSpec> items_;
    std::optional<std::size_t> chosen_;
    bool grabbed_ = false;
};

}  // namespace

std::unique_ptr<PopoverWindow> makePopoverWindow(platform::ViewResources& resources) {
    return std::make_unique<PanelPopover>(resources);
}

std::unique_ptr<StatusItem> makeStatusItem(AppModel& model, platform::ViewResources& resources) {
    StatusItem::Parts parts;
    parts.tray = makeTrayIcon();
    parts.popover = makePopoverWindow(resources);
    parts.ownProcess = static_cast<long>(::getpid());
    parts.darkPanel = [] { return MenuBarIcon::isDark(platform::SystemLook::current().scheme); };
    return std::make_unique<StatusItem>(model, std::move(parts));
}

}  // namespace plumi
