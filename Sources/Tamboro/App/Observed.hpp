#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace plumi {

// Tells listeners which observable property changed. Views subscribe and
// redraw; tests count the announcements.
class ChangeRegistrar {
public:
    using Listener = std::function<void(std::string_view property)>;

    std::uint64_t subscribe(Listener listener) {
        listeners_.emplace(++nextId_, std::move(listener));
        return nextId_;
    }
    void unsubscribe(std::uint64_t id) { listeners_.erase(id); }

    void announce(std::string_view property) {
        ++changes_;
        // A listener may unsubscribe while being told: walk a copy of the ids.
        std::vector<std::uint64_t> ids;
        for (const auto& entry : listeners_) ids.push_back(entry.first);
        for (auto id : ids)
            if (auto it = listeners_.find(id); it != listeners_.end()) it->second(property);
    }
    std::uint64_t changes() const { return changes_; }

private:
    std::map<std::uint64_t, Listener> listeners_;
    std::uint64_t nextId_ = 0;
    std::uint64_t changes_ = 0;
};

// An observable property: a write announces a change only when the new value
// differs from the stored one, so a tick can rewrite its mirrors every second
// without making every view redraw.
template <class T>
class Observed {
public:
    Observed(ChangeRegistrar& registrar, std::string_view name, T initial = T{})
        : registrar_(&registrar), name_(name), value_(std::move(initial)) {}

    const T& get() const { return value_; }
    const T& operator()() const { return value_; }
    const T* operator->() const { return &value_; }

    // Returns whether the value changed.
    bool set(T value) {
        if (value == value_) return false;
        value_ = std::move(value);
        registrar_->announce(name_);
        return true;
    }

    Observed(const Observed&) = delete;
    Observed& operator=(const Observed&) = delete;

private:
    ChangeRegistrar* registrar_;
    std::string_view name_;
    T value_;
};

}  // namespace plumi
