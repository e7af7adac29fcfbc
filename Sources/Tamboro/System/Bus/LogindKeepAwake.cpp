/*
 * Keeps idle inhibitors in a map under numeric ids, so callers hold a plain number while the map
 * owns the object. Destroying the map drops whatever is still held.
 */
#include "Tamboro/System/Bus/LogindKeepAwake.hpp"

#include <map>

#include "Tamboro/System/Bus/IdleHold.hpp"

namespace plumi {

struct LogindKeepAwake::Holds {
    std::uint32_t next = 0;
    std::map<std::uint32_t, std::unique_ptr<IdleHold>> held;
};

LogindKeepAwake::LogindKeepAwake() : holds_(std::make_unique<Holds>()) {}
LogindKeepAwake::~LogindKeepAwake() = default;

std::uint32_t LogindKeepAwake::hold(const std::string& name) {
    auto inhibitor = IdleHold::hold(name);
    if (!inhibitor) return 0;
    std::uint32_t id = ++holds_->next;
    // After 4294967295 the counter wraps to 0, and the second step gives 1.
    if (id == 0) id = ++holds_->next;  // 0 means "none held"
    holds_->held[id] = std::move(inhibitor);
    return id;
}

// An unknown id, 0 included, erases nothing.
void LogindKeepAwake::release(std::uint32_t id) { holds_->held.erase(id); }

}  // namespace plumi
