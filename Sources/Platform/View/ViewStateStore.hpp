#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace plumi::platform {

// State that a view keeps across frames under its identity (when a mood
// began, recent taps ...). A value takes its initial value the first time it
// is read and lives while the view keeps being drawn: state no frame read is
// forgotten at the end of that frame, so a view that comes back starts fresh.
// The host keeps one per window and hands it down as `viewStateKey`.
class ViewStateStore {
public:
    template <class T, class Init>
    T& value(const std::string& key, Init&& init) {
        auto it = entries_.find(key);
        if (it == entries_.end() || it->second.type != std::type_index(typeid(T))) {
            Entry e{std::make_shared<T>(init()), std::type_index(typeid(T)), frame_};
            it = entries_.insert_or_assign(key, std::move(e)).first;
        }
        it->second.lastUse = frame_;
        return *static_cast<T*>(it->second.value.get());
    }

    // Forgets what this frame did not read, then starts the next frame.
    void endFrame() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.lastUse != frame_) it = entries_.erase(it);
            else ++it;
        }
        ++frame_;
    }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<void> value;
        std::type_index type;
        std::uint64_t lastUse;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace plumi::platform
