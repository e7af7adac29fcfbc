#pragma once

// Who keeps the display awake: logind's idle inhibitors (with who, why and the
// process), and the session manager's idle inhibitors where the desktop lists
// them (GNOME: app id and reason, no process).

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "Tamboro/System/Bus/GLibHandles.hpp"

namespace plumi {

struct IdleInhibitor {
    std::string who;  // the app's name as it gave it, or its app id
    std::string why;  // the reason: "Playing video", ...
    pid_t pid = 0;    // 0 when not known
    std::optional<std::string> appId;
};

class Inhibitors {
public:
    // The system bus (or the bus at `systemBusAddress`) and the session bus.
    explicit Inhibitors(const std::string& systemBusAddress = "", bool useSessionBus = true);

    std::vector<IdleInhibitor> idleInhibitors();

private:
    BusConnection system_;
    BusConnection session_;
};

}  // namespace plumi
