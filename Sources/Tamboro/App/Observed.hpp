#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace plumi {

// Tells listeners which observable property changed. Views subscribe and
// redraw; tests count the announcements. `Property` names the properties:
// an enum where listeners tell them apart, so a misspelt one cannot compile.
template <class Property>
class Changes {
public:
    using Listener = std::function<void(Property property)>;

    std::uint64_t subscribe(Listener listener) {
        listeners_.emplace(++nextId_, std::move(listener));
        return nextId_;
    }
    void unsubscribe(std::uint64_t id) { listeners_.erase(id); }

    void announce(Property property) {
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

// Changes told by a name alone, for small objects whose listeners only redraw.
using ChangeRegistrar = Changes<std::string_view>;

// An observable property: a write announces a change only when the new value
// differs from the stored one, so a tick can rewrite its mirrors every second
// without making every view redraw.
template <class T, class Property = std::string_view>
class Observed {
public:
    Observed(Changes<Property>& registrar, Property name, T initial = T{})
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
    Changes<Property>* registrar_;
    Property name_;
    T value_;
};

}  // namespace plumi
