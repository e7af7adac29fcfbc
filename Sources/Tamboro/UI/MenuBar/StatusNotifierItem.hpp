#pragma once

#include <cstdint>
#include <functional>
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
// main loop.
class StatusNotifierItem {
public:
    static constexpr const char* objectPath = "/StatusNotifierItem";
    static constexpr const char* watcherName = "org.kde.StatusNotifierWatcher";

    // Exports the item on `connection` (kept alive while the item lives).
    explicit StatusNotifierItem(GDBusConnection* connection);
    ~StatusNotifierItem();
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    void setIcon(std::shared_ptr<const platform::Image> icon);
    void setLabel(const std::string& label);
    void setToolTip(const std::string& title, const std::string& text);

    // A click on the item, at the screen point the panel reports (0, 0 when
    // it gives none).
    std::function<void(int x, int y)> activated = [](int, int) {};
    // The watcher came (true) or went (false).
    std::function<void(bool)> watcherChanged = [](bool) {};

    bool exported() const { return registrationId_ != 0; }
    bool watcherPresent() const { return watcherPresent_; }
    // The watcher accepted the item.
    bool registered() const { return registered_; }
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

private:
    struct Glue;
    void registerWithWatcher();
    void emit(const char* signal, void* parameters);

    GDBusConnection* connection_ = nullptr;
    unsigned registrationId_ = 0;
    unsigned watchId_ = 0;
    bool watcherPresent_ = false;
    bool registered_ = false;
    std::shared_ptr<const platform::Image> icon_;
    std::string label_;
    std::string toolTipTitle_ = "Tamboro";
    std::string toolTipText_;
    // Cancels answers that arrive after the item is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plumi
