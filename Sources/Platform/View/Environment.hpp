#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace plumi::platform {

// A typed environment key. Keys are compared by address, so each key is one
// object (an `inline const` in a header); the default is what a view reads
// when no ancestor set the value.
template <class T>
class EnvironmentKey {
public:
    explicit EnvironmentKey(T defaultValue) : default_(std::move(defaultValue)) {}
    EnvironmentKey(const EnvironmentKey&) = delete;
    EnvironmentKey& operator=(const EnvironmentKey&) = delete;
    const T& defaultValue() const { return default_; }

private:
    T default_;
};

// Values that flow down the view tree. Immutable: setting a value makes a new
// environment that shares the rest, so handing one to each child is cheap.
class Environment {
public:
    template <class T>
    const T& operator[](const EnvironmentKey<T>& key) const {
        for (const Entry* e = head_.get(); e; e = e->next.get()) {
            if (e->key == &key) return *static_cast<const T*>(e->value.get());
        }
        return key.defaultValue();
    }

    template <class T>
    bool contains(const EnvironmentKey<T>& key) const {
        for (const Entry* e = head_.get(); e; e = e->next.get()) {
            if (e->key == &key) return true;
        }
        return false;
    }

    template <class T>
    Environment with(const EnvironmentKey<T>& key, T value) const {
        Environment out;
        out.head_ = std::make_shared<const Entry>(Entry{&key, std::make_shared<const T>(std::move(value)), head_});
        return out;
    }

    // This environment with everything from the entry `marker` down (the
    // environment it was made from) taken from `onto` instead: what was set
    // above the marker is set again on top of `onto`. Nothing when the
    // marker is not in it.
    template <class T>
    std::optional<Environment> rebased(const EnvironmentKey<T>& marker, const Environment& onto) const {
        std::vector<const Entry*> above;
        const Entry* e = head_.get();
        for (; e && e->key != &marker; e = e->next.get()) above.push_back(e);
        if (!e) return std::nullopt;
        Environment out = onto;
        for (auto it = above.rbegin(); it != above.rend(); ++it)
            out.head_ = std::make_shared<const Entry>(Entry{(*it)->key, (*it)->value, out.head_});
        return out;
    }

private:
    struct Entry {
        const void* key;
        std::shared_ptr<const void> value;
        std::shared_ptr<const Entry> next;
    };
    std::shared_ptr<const Entry> head_;
};

}  // namespace plumi::platform
