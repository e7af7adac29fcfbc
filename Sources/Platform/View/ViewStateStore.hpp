#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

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
        it->second.reader = reader_;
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
    // Ends a frame that kept most of the last one's layout and made only
    // the layout nodes `remade` (sorted) anew: what it did not read is
    // forgotten only when those nodes read it last time, since the nodes it
    // kept would have read the rest again.
    void endFrameRemaking(const std::vector<std::uint64_t>& remade) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            Entry& e = it->second;
            if (e.lastUse != frame_ && std::binary_search(remade.begin(), remade.end(), e.reader)) {
                it = entries_.erase(it);
                continue;
            }
            e.lastUse = frame_;
            ++it;
        }
        ++frame_;
    }
    std::size_t size() const { return entries_.size(); }

    // The layout node (its serial) that reads what is read from now on;
    // returns the one before.
    std::uint64_t setReader(std::uint64_t serial) { return std::exchange(reader_, serial); }

private:
    struct Entry {
        std::shared_ptr<void> value;
        std::type_index type;
        std::uint64_t lastUse;
        std::uint64_t reader = 0;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t reader_ = 0;
};

}  // namespace plumi::platform
