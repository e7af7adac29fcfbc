#include <gtk/gtk.h>

#include "Platform/Resources.hpp"
#include "Platform/Shell/SessionBus.hpp"
#include "Platform/X11/EmbeddedWindow.hpp"
#include "Tamboro/UI/MenuBar/LinuxStatusItem.hpp"
#include "Tamboro/UI/MenuBar/MenuBarIcon.hpp"
#include "Tamboro/UI/MenuBar/StatusNotifierItem.hpp"

namespace plumi {

namespace {

// The tray of the session: the StatusNotifierItem while a panel shows it (a
// watcher with a host on the bus); otherwise the old system tray icon
// (XEmbed), which shows no text.
class LinuxTrayIcon final : public TrayIcon {
public:
    LinuxTrayIcon() {
        if (auto bus = platform::sessionBus()) {
            sni_ = std::make_unique<StatusNotifierItem>(bus.get());
            sni_->activated = [this](int x, int y) { activated({double(x), double(y)}); };
            // No watcher (also at the start): the old tray at once. A watcher
            // that comes counts once it says a host shows the item.
            sni_->watcherChanged = [this](bool present) {
                if (!present) makeFallback();
                shownChanged();
            };
            sni_->shownChanged = [this](bool shown) {
                if (shown) dropFallback();
                else makeFallback();
                shownChanged();
            };
            if (const auto theme = StatusNotifierItem::installedIconTheme(platform::resourcesFolder()))
                sni_->setThemeIcon(StatusNotifierItem::themeIconName, theme->string());
        }
        if (!sni_ || !sni_->exported()) makeFallback();
    }
    ~LinuxTrayIcon() override { dropFallback(); }

    void setIcon(std::shared_ptr<const platform::Image> icon) override {
        // The panel's colour is only guessed from the desktop's preference:
        // a rim of the other ink keeps the icon readable on either.
        if (icon) icon = std::make_shared<const platform::Image>(MenuBarIcon::withRim(*icon, whiteInk(*icon)));
        icon_ = std::move(icon);
        if (sni_) sni_->setIcon(icon_);
        applyFallbackIcon();
    }
    void setTitle(const std::string& title) override {
        title_ = title;
        if (sni_) sni_->setLabel(title);
    }
    // The tooltip and the label change every second while the timer runs (the
    // status line counts down): each change is sent only when it is one, and
    // to the old tray icon only while a tray shows it. Each costs the X server
    // a new title and GTK a trip to find the pointer for the tooltip.
    void setToolTip(const std::string& text) override {
        if (text == toolTip_) return;
        toolTip_ = text;
        if (sni_) sni_->setToolTip("Tamboro", text);
        if (fallbackShown()) applyFallbackToolTip();
    }
    bool showsTitle() const override { return fallback_ == nullptr; }
    bool shown() const override { return (sni_ && sni_->shown()) || fallbackShown(); }
    void setAccessibleLabel(const std::string& text) override {
        if (text == label_) return;
        label_ = text;
        if (fallbackShown()) applyFallbackLabel();
    }

private:
    // Whether the icon is drawn in white (for a dark panel).
    static bool whiteInk(const platform::Image& icon) {
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const platform::Pixel p = icon.pixel(x, y);
                if (p.alpha == 255) return p.red > 127;
            }
        return false;
    }

    void makeFallback() {
        if (fallback_ || gdk_display_get_default() == nullptr) return;
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        fallback_ = gtk_status_icon_new();
        g_signal_connect(fallback_, "activate", G_CALLBACK(&LinuxTrayIcon::fallbackClicked), this);
        // A tray that stops without keeping the icon's window takes it
        // along: the app goes on, and a new icon waits for the next tray.
        iconWindow_ = std::make_unique<platform::EmbeddedWindowWatch>(gtk_status_icon_get_x11_window_id(fallback_),
                                                                      [this] {
                                                                          dropFallback();
                                                                          if (!(sni_ && sni_->shown())) makeFallback();
                                                                          shownChanged();
                                                                      });
        G_GNUC_END_IGNORE_DEPRECATIONS
        // A tray that takes the icon in gets the texts as they are then.
        g_signal_connect(fallback_, "notify::embedded", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                             auto* tray = static_cast<LinuxTrayIcon*>(self);
                             tray->shownChanged();
                             if (!tray->fallbackShown()) return;
                             tray->applyFallbackLabel();
                             tray->applyFallbackToolTip();
                         }),
                         this);
        applyFallbackIcon();
    }

    bool fallbackShown() const {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        return fallback_ && gtk_status_icon_is_embedded(fallback_);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }

    // The icon's window may be gone before the app hears of it: what a call
    // meets there is the icon's, not the app's.
    void applyFallbackLabel() {
        const platform::X11ErrorTrap trap;
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_status_icon_set_title(fallback_, label_.c_str());
        G_GNUC_END_IGNORE_DEPRECATIONS
    }

    void applyFallbackToolTip() {
        const platform::X11ErrorTrap trap;
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_status_icon_set_tooltip_text(fallback_, toolTip_.c_str());
        G_GNUC_END_IGNORE_DEPRECATIONS
    }

    static void fallbackClicked(GtkStatusIcon* icon, gpointer self) {
        GdkRectangle area{};
        GtkOrientation orientation{};
        GdkScreen* screen = nullptr;
        platform::Point at{0, 0};
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        if (gtk_status_icon_get_geometry(icon, &screen, &area, &orientation))
            at = {area.x + area.width / 2.0, double(area.y + area.height)};
        G_GNUC_END_IGNORE_DEPRECATIONS
        static_cast<LinuxTrayIcon*>(self)->activated(at);
    }

    void dropFallback() {
        if (!fallback_) return;
        const platform::X11ErrorTrap trap;
        iconWindow_.reset();
        g_signal_handlers_disconnect_by_data(fallback_, this);
        g_object_unref(fallback_);
        fallback_ = nullptr;
    }

    void applyFallbackIcon() {
        if (!fallback_ || !icon_) return;
        GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(icon_->surface(), 0, 0, icon_->width(), icon_->height());
        if (pixbuf == nullptr) return;
        const platform::X11ErrorTrap trap;
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_status_icon_set_from_pixbuf(fallback_, pixbuf);
        G_GNUC_END_IGNORE_DEPRECATIONS
        g_object_unref(pixbuf);
    }

    std::unique_ptr<StatusNotifierItem> sni_;
    GtkStatusIcon* fallback_ = nullptr;
    std::unique_ptr<platform::EmbeddedWindowWatch> iconWindow_;
    std::shared_ptr<const platform::Image> icon_;
    std::string title_;
    std::string toolTip_;
    std::string label_ = "Tamboro";
};

}  // namespace

std::unique_ptr<TrayIcon> makeTrayIcon() { return std::make_unique<LinuxTrayIcon>(); }

}  // namespace plumi
