#pragma once

// Who keeps the display awake: logind's idle inhibitors (with who, why and the
// process), and the session manager's idle inhibitors where the desktop lists
// them (GNOME: app id and reason, no process).

#include <sys/types.h>

#include <atomic>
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
    // Whether logind and the session manager are on them is asked once here,
    // then followed on the main loop, so that a service that is not there is
    // never asked.
    explicit Inhibitors(const std::string& systemBusAddress = "", bool useSessionBus = true);
    ~Inhibitors();
    Inhibitors(const Inhibitors&) = delete;
    Inhibitors& operator=(const Inhibitors&) = delete;

    // May be asked from any thread.
    std::vector<IdleInhibitor> idleInhibitors();
    // Each service's own list, asked within `timeoutMs` in all: nothing when
    // it gave no answer in that time; empty when it is not on its bus.
    std::optional<std::vector<IdleInhibitor>> logindInhibitors(int timeoutMs = defaultTimeoutMs);
    std::optional<std::vector<IdleInhibitor>> sessionManagerInhibitors(int timeoutMs = defaultTimeoutMs);
    bool logindThere() const { return logindThere_; }
    bool sessionManagerThere() const { return sessionManagerThere_; }
    static constexpr int defaultTimeoutMs = 500;
    // Whether either service is on its bus now.
    bool anyoneToAsk() const { return logindThere_ || sessionManagerThere_; }

private:
    static void follow(GDBusConnection* bus, const char* name, std::atomic<bool>& there, unsigned& watch);

    BusConnection system_;
    BusConnection session_;
    std::atomic<bool> logindThere_ = false;
    std::atomic<bool> sessionManagerThere_ = false;
    unsigned logindWatch_ = 0;
    unsigned sessionManagerWatch_ = 0;
};

}  // namespace plumi
