#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/View/ViewMemory.hpp"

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
            if (e->key == &key) return *static_cast<const T*>(e->value);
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
        out.head_ = makeShared<Holding<T>>(&key, std::move(value), head_);
        return out;
    }

    // Remembers, for one base environment, the entries `rebased` set again
    // on it: environments that share their upper entries (a view's and its
    // children's) then share those set again too, each made once instead
    // of once for every view below it. Kept from frame to frame, so that
    // remembering allocates nothing once it has its table.
    class RebaseMemo {
    public:
        // Lets go of what it remembers (and of the values they hold).
        void clear() {
            for (std::size_t i : used_) slots_[i] = {};
            used_.clear();
            onto_ = nullptr;
        }

    private:
        friend class Environment;
        struct Slot {
            const void* entry = nullptr;
            std::shared_ptr<const void> made;
        };
        static constexpr std::size_t capacity = 1024;

        void beginFor(const void* onto) {
            if (onto == onto_) return;
            clear();
            onto_ = onto;
        }
        std::size_t slotOf(const void* entry) const {
            return (reinterpret_cast<std::uintptr_t>(entry) >> 4) * 0x9E3779B97F4A7C15ull >> 54;
        }
        const std::shared_ptr<const void>* find(const void* entry) const {
            if (slots_.empty()) return nullptr;
            for (std::size_t i = slotOf(entry);; i = (i + 1) % capacity) {
                if (slots_[i].entry == entry) return &slots_[i].made;
                if (slots_[i].entry == nullptr) return nullptr;
            }
        }
        void remember(const void* entry, std::shared_ptr<const void> made) {
            // A table kept at most three quarters full keeps every search short.
            if (used_.size() >= capacity * 3 / 4) return;
            if (slots_.empty()) {
                slots_.resize(capacity);
                used_.reserve(capacity);
            }
            std::size_t i = slotOf(entry);
            while (slots_[i].entry != nullptr) i = (i + 1) % capacity;
            slots_[i] = {entry, std::move(made)};
            used_.push_back(i);
        }

        std::vector<Slot> slots_;
        std::vector<std::size_t> used_;
        const void* onto_ = nullptr;
    };

    // This environment with everything from the entry `marker` down (the
    // environment it was made from) taken from `onto` instead: what was set
    // above the marker is set again on top of `onto`. Nothing when the
    // marker is not in it. With a memo, entries it already set again on
    // `onto` are taken from it.
    template <class T>
    std::optional<Environment> rebased(const EnvironmentKey<T>& marker, const Environment& onto,
                                       RebaseMemo* memo = nullptr) const {
        if (memo) memo->beginFor(onto.head_.get());
        bool found = false;
        std::shared_ptr<const Entry> head = rebuild(head_, &marker, onto.head_, memo, found);
        if (!found) return std::nullopt;
        Environment out;
        out.head_ = std::move(head);
        return out;
    }

    // What `rebased(marker, onto)` would read for `key`, without making the
    // environment: nothing when the marker is not in this one.
    template <class T, class M>
    const T* rebasedValue(const EnvironmentKey<T>& key, const EnvironmentKey<M>& marker,
                          const Environment& onto) const {
        const T* above = nullptr;
        for (const Entry* e = head_.get(); e; e = e->next.get()) {
            if (e->key == &marker) return above ? above : &onto[key];
            if (!above && e->key == &key) above = static_cast<const T*>(e->value);
        }
        return nullptr;
    }

private:
    // An entry set with `with` holds its value (one allocation for both);
    // one set again by `rebased` points at the value of the entry it
    // copies and keeps that entry alive.
    struct Entry {
        const void* key;
        const void* value;
        std::shared_ptr<const Entry> next;
        std::shared_ptr<const Entry> holder;
    };
    template <class T>
    struct Holding final : Entry {
        Holding(const void* key, T v, std::shared_ptr<const Entry> next)
            : Entry{key, nullptr, std::move(next), nullptr}, held(std::move(v)) {
            value = &held;
        }
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;
        T held;
    };
    std::shared_ptr<const Entry> head_;

    static std::shared_ptr<const Entry> rebuild(const std::shared_ptr<const Entry>& entry, const void* marker,
                                                const std::shared_ptr<const Entry>& onto, RebaseMemo* memo,
                                                bool& found) {
        if (!entry) return nullptr;
        if (entry->key == marker) {
            found = true;
            return onto;
        }
        if (memo) {
            if (const auto* made = memo->find(entry.get())) {
                found = true;
                return std::static_pointer_cast<const Entry>(*made);
            }
        }
        std::shared_ptr<const Entry> next = rebuild(entry->next, marker, onto, memo, found);
        if (!found) return nullptr;
        // Nothing below it changed: it is itself as it would be made again.
        std::shared_ptr<const Entry> made = next == entry->next
                                                ? entry
                                                : makeShared<Entry>(Entry{entry->key, entry->value, std::move(next),
                                                                          entry->holder ? entry->holder : entry});
        if (memo) memo->remember(entry.get(), made);
        return made;
    }
};

}  // namespace plumi::platform
