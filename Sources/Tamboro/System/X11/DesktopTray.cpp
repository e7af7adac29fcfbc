#include "Tamboro/System/X11/DesktopTray.hpp"

#include "Tamboro/System/Bus/GLibHandles.hpp"
#include "Tamboro/System/X11/X11Desktop.hpp"

namespace plumi {

bool desktopHasTray() {
    if (auto bus = connectSessionBus(500); bus && nameHasOwner(bus.get(), "org.kde.StatusNotifierWatcher")) return true;
    return X11Desktop().hasSystemTray();
}

}  // namespace plumi
