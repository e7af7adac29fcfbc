#pragma once

// The room of the small things a frame makes and lets go of again: view
// nodes, environment entries, per-node results. A window whose frames only
// carry time on makes the same few of them every frame (what animates is
// made again); each thread keeps the blocks they leave, by size, for the
// next frame's, instead of asking the heap each time. Under the address
// sanitizer every block comes from the heap, so that it still sees each
// one's use after its end.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace plumi::platform {

namespace viewmemory {

// A block of at least `bytes` bytes, aligned for any ordinary type.
void* take(std::size_t bytes);
// Gives back a block `take` gave for the same number of bytes.
void give(void* block, std::size_t bytes) noexcept;
// Hands the blocks this thread keeps back to the heap: once the windows
// that used them are gone, they would only hold pages the heap could return.
void releaseKept() noexcept;

}  // namespace viewmemory

template <class T>
struct ViewAllocator {
    using value_type = T;
    ViewAllocator() = default;
    template <class U>
    ViewAllocator(const ViewAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if constexpr (alignof(T) > alignof(std::max_align_t)) {
            return std::allocator<T>{}.allocate(n);
        } else {
            return static_cast<T*>(viewmemory::take(n * sizeof(T)));
        }
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if constexpr (alignof(T) > alignof(std::max_align_t)) {
            std::allocator<T>{}.deallocate(p, n);
        } else {
            viewmemory::give(p, n * sizeof(T));
        }
    }
    template <class U>
    bool operator==(const ViewAllocator<U>&) const noexcept {
        return true;
    }
};

// make_shared for what frames make again and again.
template <class T, class... Args>
std::shared_ptr<T> makeShared(Args&&... args) {
    return std::allocate_shared<T>(ViewAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace plumi::platform
