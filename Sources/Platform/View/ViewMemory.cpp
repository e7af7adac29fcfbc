#include "Platform/View/ViewMemory.hpp"

#include <algorithm>
#include <cstdint>
#include <new>

namespace plumi::platform::viewmemory {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool keeps = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool keeps = false;
#else
constexpr bool keeps = true;
#endif
#else
constexpr bool keeps = true;
#endif

// Sizes in steps of 16 bytes up to 512; larger blocks are the heap's alone.
constexpr std::size_t step = 16;
constexpr std::size_t sizes = 32;
// What a thread keeps of one size at most: enough for the things a frame
// makes again, bounded however many a whole layout let go of at once.
constexpr std::size_t keptBytesPerSize = 64 * 1024;
constexpr std::size_t leastKept = 64;

struct FreeBlock {
    FreeBlock* next;
};

// A thread's kept blocks. When the thread ends they go back to the heap;
// blocks given back after that (things a thread's statics held) go to the
// heap at once.
struct Kept {
    FreeBlock* heads[sizes] = {};
    std::uint32_t counts[sizes] = {};
    ~Kept();
};

thread_local bool ended = false;

Kept& kept() {
    thread_local Kept k;
    return k;
}

void release(Kept& k) noexcept {
    for (std::size_t i = 0; i < sizes; ++i) {
        while (FreeBlock* b = k.heads[i]) {
            k.heads[i] = b->next;
            ::operator delete(b);
        }
        k.counts[i] = 0;
    }
}

Kept::~Kept() {
    release(*this);
    ended = true;
}

std::size_t sizeIndex(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / step; }

std::size_t mostKept(std::size_t index) {
    const std::size_t bytes = (index + 1) * step;
    return std::max(leastKept, keptBytesPerSize / bytes);
}

void* fromHeap(std::size_t bytes) { return ::operator new(bytes); }

}  // namespace

void* take(std::size_t bytes) {
    const std::size_t index = sizeIndex(bytes);
    if (!keeps || index >= sizes) return fromHeap(bytes);
    // Every block of a size is as big as the size's largest, so any of them
    // serves any request of its size, whichever thread gets it back.
    if (ended) return fromHeap((index + 1) * step);
    Kept& k = kept();
    if (FreeBlock* b = k.heads[index]) {
        k.heads[index] = b->next;
        --k.counts[index];
        return b;
    }
    return fromHeap((index + 1) * step);
}

void give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t index = sizeIndex(bytes);
    if (!keeps || index >= sizes || ended) {
        ::operator delete(block);
        return;
    }
    Kept& k = kept();
    if (k.counts[index] >= mostKept(index)) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = k.heads[index];
    k.heads[index] = b;
    ++k.counts[index];
}

void releaseKept() noexcept {
    if (keeps && !ended) release(kept());
}

}  // namespace plumi::platform::viewmemory
