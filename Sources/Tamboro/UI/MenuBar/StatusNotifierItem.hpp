#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Image.hpp"

typedef struct _GDBusConnection GDBusConnection;

namespace plumi {

// The app's item in the panel's tray, as a StatusNotifierItem on the session
// bus: the mascot icon as pixel data, the timer as the item's label
// (XAyatanaLabel, which panels show beside the icon), and a tooltip. It is
// registered with org.kde.StatusNotifierWatcher whenever a watcher is on the
// bus, again after a watcher restarts. A click (Activate) reports the point
// the panel gives. Main thread only; the connection's signals arrive on the
// main loop. The icon goes out as square pixmaps at the sizes hosts ask for
// (some draw nothing else), and, for an installed copy, by its name in the
// installed icon theme.
class StatusNotifierItem {
public:
    static constexpr const char* objectPath = "/StatusNotifierItem";
    static constexpr const char* watcherName = "org.kde.StatusNotifierWatcher";
    // The sides of the square pixmaps offered, in pixels.
    static constexpr std::array<int, 5> pixmapSides{16, 22, 24, 32, 48};
    // The tray icon's name in the installed hicolor theme.
    static constexpr const char* themeIconName = "app.tamboro.Tamboro-tray";

    // Exports the item on `connection` (kept alive while the item lives).
    explicit StatusNotifierItem(GDBusConnection* connection);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    void setIcon(std::shared_ptr<const platform::Image> icon);
    void setLabel(const std::string& label);
    void setToolTip(const std::string& title, const std::string& text);
    // The icon by name, from the theme under `themePath` (IconName and
    // IconThemePath); hosts that find it there draw it at their own size.
    void setThemeIcon(const std::string& name, const std::string& themePath);

    // A click on the item, at the screen point the panel reports (0, 0 when
    // it gives none).
    std::function<void(int x, int y)> activated = [](int, int) {};
    // The watcher came (true) or went (false).
    std::function<void(bool)> watcherChanged = [](bool) {};
    // Whether a host shows the item changed (see shown()).
    std::function<void(bool)> shownChanged = [](bool) {};

    bool exported() const { return registrationId_ != 0; }
    bool watcherPresent() const { return watcherPresent_; }
    // The watcher accepted the item.
    bool registered() const { return registered_; }
    // A panel shows the item: a watcher is there and says a host is
    // registered with it (a watcher that does not say counts as one with a host).
    bool shown() const { return watcherPresent_ && hostRegistered_; }
    // The pixmaps offered now (IconPixmap), square, smallest first.
    const std::vector<platform::Image>& pixmaps() const { return pixmaps_; }
    const std::string& label() const { return label_; }
    // The name the item is registered under: the connection's unique name.
    std::string serviceName() const;

    // The label's guide (XAyatanaLabelGuide): the text whose width the host
    // keeps for the label, its digits as zeros, so the icon does not shift
    // as the time counts down.
    static std::string labelGuide(const std::string& label);

    // ARGB32 in network byte order, not premultiplied: the pixmap format of
    // the protocol.
    static std::vector<std::uint8_t> argbPixels(const platform::Image& image);

    // The installed icon theme beside an installed copy's resources folder
    // (".../share/tamboro" -> ".../share/icons"), when it holds the tray
    // icon; nothing for a copy run from its build.
    static std::optional<std::filesystem::path> installedIconTheme(const std::filesystem::path& resources);

private:
    struct Glue;
    void registerWithWatcher();
    void emit(const char* signal, void* parameters);
    void askForHosts();
    void setHostRegistered(bool value);

    GDBusConnection* connection_ = nullptr;
    unsigned registrationId_ = 0;
    unsigned watchId_ = 0;
    bool watcherPresent_ = false;
    bool registered_ = false;
    bool hostRegistered_ = true;
    unsigned hostSubscription_ = 0;
    std::shared_ptr<const platform::Image> icon_;
    std::vector<platform::Image> pixmaps_;
    std::string iconName_;
    std::string iconThemePath_;
    std::string label_;
    std::string toolTipTitle_ = "Tamboro";
    std::string toolTipText_;
    // Cancels answers that arrive after the item is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plumi
