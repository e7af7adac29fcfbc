#pragma once

// Counts the heap allocations of this process (C++ and C alike: the
// drawing and text libraries allocate through malloc too), so a benchmark
// can say how many one frame makes. It replaces malloc for the whole
// executable, forwarding to glibc's; the replacements are weak, so that
// AllBenchmarks, which holds every benchmark source that includes this,
// links one copy of them.

#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
}

namespace benchalloc {

inline std::atomic<std::uint64_t> allocations{0};

inline std::uint64_t count() { return allocations.load(std::memory_order_relaxed); }

}  // namespace benchalloc

extern "C" {

[[gnu::weak]] void* malloc(std::size_t size) {
    benchalloc::allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

[[gnu::weak]] void* calloc(std::size_t count, std::size_t size) {
    benchalloc::allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

[[gnu::weak]] void* realloc(void* p, std::size_t size) {
    benchalloc::allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

}  // extern "C"
